#pragma once
// The drawing tools a canvas carries (pen, brush, font), its copy modes and
// the raster-operation codes the program names, as plain data: a canvas
// reads them at every drawing call, so code sets them by assignment
// (`canvas->Pen.Color = clRed`). Points and rectangles are in pixels, y down.
// No GUI needed: the project model keeps fonts as these values.
#include <cstdint>
#include <string>

#include "platform/color.h"

namespace TD::platform {

class TBitmap;

struct TPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Left and top inclusive, right and bottom exclusive.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

// How the pen (and the brush of the shapes it outlines) combines with the
// pixels below: pmCopy P, pmXor P XOR D, pmNotXor NOT (P XOR D), pmNot NOT D,
// pmMerge P OR D, pmMask P AND D.
enum TPenMode { pmCopy, pmXor, pmNotXor, pmNot, pmMerge, pmMask };

// psDot and psDash are cosmetic patterns of 3 on / 3 off and 18 on / 6 off
// pixels along the line; psClear draws no outline.
enum TPenStyle { psSolid, psDash, psDot, psClear };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
    friend bool operator==(const TPen&, const TPen&) = default;
};

enum TBrushStyle { bsSolid, bsClear };

// A brush fills with its colour, or, when Bitmap is set (not owned by the
// brush), with that picture tiled from the device origin: pixel (x, y) takes
// the picture's pixel (x mod w, y mod h). bsClear fills nothing.
struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    TBitmap* Bitmap = nullptr;
    friend bool operator==(const TBrush&, const TBrush&) = default;
};

// Font style bits, combined with |.
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

// Height < 0: the character height in pixels (without internal leading);
// Height > 0: the height of the whole text cell; 0: the default size.
// Size is in points at PixelsPerInch.
struct TFont {
    TColor Color = clBlack;
    int Height = -11;
    std::string Name = "Tahoma";
    TFontStyles Style = 0;
    std::uint8_t Charset = 1; // the default character set
    int PixelsPerInch = 96;

    int Size() const;
    void SetSize(int points);
    friend bool operator==(const TFont&, const TFont&) = default;
};

inline int TFont::Size() const
{
    const int pixels = Height < 0 ? -Height : Height;
    return (pixels * 72 + PixelsPerInch / 2) / PixelsPerInch;
}

inline void TFont::SetSize(int points)
{
    Height = -((points * PixelsPerInch + 36) / 72);
}

// Ternary raster operations: the function byte in bits 16-23 is the truth
// table over pattern (0xF0), source (0xCC) and destination (0xAA).
using TCopyMode = std::uint32_t;
constexpr TCopyMode SRCCOPY = 0x00CC0020;     // S
constexpr TCopyMode SRCPAINT = 0x00EE0086;    // S OR D
constexpr TCopyMode SRCAND = 0x008800C6;      // S AND D
constexpr TCopyMode SRCINVERT = 0x00660046;   // S XOR D
constexpr TCopyMode SRCERASE = 0x00440328;    // S AND NOT D
constexpr TCopyMode NOTSRCCOPY = 0x00330008;  // NOT S
constexpr TCopyMode NOTSRCERASE = 0x001100A6; // NOT (S OR D)
constexpr TCopyMode MERGECOPY = 0x00C000CA;   // P AND S
constexpr TCopyMode MERGEPAINT = 0x00BB0226;  // (NOT S) OR D
constexpr TCopyMode PATCOPY = 0x00F00021;     // P
constexpr TCopyMode PATPAINT = 0x00FB0A09;    // P OR (NOT S) OR D
constexpr TCopyMode PATINVERT = 0x005A0049;   // P XOR D
constexpr TCopyMode DSTINVERT = 0x00550009;   // NOT D
constexpr TCopyMode BLACKNESS = 0x00000042;   // 0
constexpr TCopyMode WHITENESS = 0x00FF0062;   // 1
constexpr TCopyMode SRCXORNOT = 0x00990066;   // NOT (S XOR D), unnamed in the system
constexpr TCopyMode SRCORNOTDST = 0x00DD0228; // S OR (NOT D), unnamed in the system

// The copy-mode names of the component library, same codes.
constexpr TCopyMode cmSrcCopy = SRCCOPY;
constexpr TCopyMode cmSrcPaint = SRCPAINT;
constexpr TCopyMode cmSrcAnd = SRCAND;
constexpr TCopyMode cmSrcInvert = SRCINVERT;
constexpr TCopyMode cmSrcErase = SRCERASE;
constexpr TCopyMode cmNotSrcCopy = NOTSRCCOPY;
constexpr TCopyMode cmNotSrcErase = NOTSRCERASE;
constexpr TCopyMode cmMergeCopy = MERGECOPY;
constexpr TCopyMode cmMergePaint = MERGEPAINT;
constexpr TCopyMode cmPatCopy = PATCOPY;
constexpr TCopyMode cmPatPaint = PATPAINT;
constexpr TCopyMode cmPatInvert = PATINVERT;
constexpr TCopyMode cmDstInvert = DSTINVERT;
constexpr TCopyMode cmBlackness = BLACKNESS;
constexpr TCopyMode cmWhiteness = WHITENESS;

// Background of text cells: TRANSPARENT leaves the pixels between the
// letters alone; OPAQUE fills the text cell with the brush colour first
// (unless the brush is clear).
enum TBkMode { TRANSPARENT = 1, OPAQUE = 2 };

} // namespace TD::platform

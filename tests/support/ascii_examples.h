#pragma once
// Layouts in the ASCII dialect used by several test files: one with every
// element kind and every optional header record, and the same cut down to
// BOUNDARY, NODE and BOX.
#include <string>

namespace TD::test {

// The header records, every optional one included, and the start of TOP
// with its two boundaries; the libraries below share them.
inline const std::string kExampleHead = R"(VERSION 600
LIBRARY [2011/8/3 9:05:07, 2011/8/3 9:05:07]
LIBDIRSIZE 32
SRFNAME rules.srf
LIBSECUR 1 -2 3
DEMOLIB
REFLIBS cells_a cells_b
FONTS f0 f1 f2 f3
ATTRTABLE attrs.tbl
GENERATIONS 3
FORMAT 1
MASK m1
MASK m2
ENDMASK
UNITS 0.001 1e-09

STRUCT [2011/8/3 9:05:07, 2011/8/3 9:05:07] TOP
STRCLASS
  BOUNDARY 1 0
    RECT (0 0, 1000 2000) ;
  BOUNDARY EF=0 PLEX=5 2 3
    XY 5 (0 0, 100 0, 100 100, 0 100, 0 0)
    PROP 1 first
    PROP 2 second ;
)";

// The end of TOP (a NODE and a BOX) and the cells LEAF and EMPTY.
inline const std::string kExampleTail = R"(  NODE 7 NT=0 XY 1 (5 5) ;
  BOX EF=1 8 BT=0 XY 5 (0 0, 10 0, 10 10, 0 10, 0 0) PROP 9 tag ;
ENDSTR

STRUCT [2011/8/3 9:05:07, 2011/8/3 9:05:07] LEAF
  BOUNDARY 10 0 RECT (0 0, 100 50) ;
ENDSTR

STRUCT [2011/8/3 9:05:07, 2011/8/3 9:05:07] EMPTY
ENDSTR
ENDLIB
)";

inline const std::string kEveryElementLibrary = kExampleHead + R"(  PATH 3 0 PT=2 W=20
    XY 3 (0 0, 500 0, 500 500) ;
  PATH 4 0 PT=4 W=10 BGNEXTN=5 ENDEXTN=15
    XY 2 (0 1000, 800 1000) ;
  SREF LEAF (2000 0) ;
  SREF LEAF STRANS=-32768 M=2 A=90
    (3000 0) ;
  AREF LEAF COLROW=3:2
    XY 3 (0 5000, 3000 5000, 0 7000) ;
  TEXT 5 TYPE=0 (10 20) "VDD" ;
  TEXT EF=0 PLEX=1 6 TYPE=2 PRES=5 PT=0 W=-10 STRANS=0 M=2 A=45
    RECT (30 40, 50 60) "clock in" ;
)" + kExampleTail;

inline const std::string kBoundaryNodeBoxLibrary = kExampleHead + kExampleTail;

// The small library the exporter writes.
inline const std::string kExportedLibrary = "VERSION 600\n"
                                            "LIBRARY [2011/8/15 9:05:03, 2011/8/15 9:05:03] MYLIB\n"
                                            "UNITS 0.001 1e-09\n"
                                            "\n"
                                            "STRUCT [2011/8/15 9:05:03, 2011/8/15 9:05:03] TOP\n"
                                            "\tBOUNDARY 5 0\n"
                                            "\t\tRECT (0 0, 1000 2000) ;\n"
                                            "\tBOUNDARY 7 0\n"
                                            "\t\tXY 3 (0 0, 100 0, 0 100) ;\n"
                                            "\tTEXT 5 TYPE=0 (10 20) \"VDD\" ;\n"
                                            "ENDSTR\n"
                                            "ENDLIB\n";

} // namespace TD::test

#pragma once
// The program's title: the application title, the first half of the main
// window's caption, the About box's name line and the name of the program's
// registry key (where the recent-projects list lives).
namespace TD::Lithoscan {

inline constexpr char program_title[] = "Lithoscan 2.1";

} // namespace TD::Lithoscan

#pragma once
// The vendor's web addresses: the home page (Help "软件升级" and "软件主页")
// and the page behind the news window's poster. Change them here only.

namespace kelvane {

inline constexpr const char* kHomePage = "https://www.example.com/";
inline constexpr const char* kPosterPage = "https://www.example.com/news";

} // namespace kelvane

#pragma once

namespace marlinde {

// Command ids (also the object names "cmd<id>" of their actions).
namespace command {
inline constexpr int kFilterAll = 32795;
inline constexpr int kFilterStandard = 32796;
inline constexpr int kFilterSpecific = 32797;
inline constexpr int kFilterToPrint = 32798;
inline constexpr int kGroupByExtension = 32804;
inline constexpr int kMonochrome = 32869;
inline constexpr int kReportSoft = 32840;
inline constexpr int kSpecificWildcards = 32802;
inline constexpr int kStandardExtensions = 32803;
inline constexpr int kExtensionAttributes = 32857;
inline constexpr int kColors = 32871;
inline constexpr int kPageSetup = 57605;
inline constexpr int kPrintSetup = 57606;
} // namespace command

} // namespace marlinde

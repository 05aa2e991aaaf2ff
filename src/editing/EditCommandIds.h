/*
 * Gives the editing window's commands and indicators fixed numbers, from which the object names of
 * the actions are built, so changing a number also changes the name an action is found by.
 */
#pragma once

namespace marlinde::command {

// Commands of the editing window (object names "cmd<id>" of their actions).
inline constexpr int kFirstPage = 32823;
// Numbers do not follow direction: next page is 32827, below previous page. Compare ids by name,
// not by order.
inline constexpr int kPreviousPage = 32828;
inline constexpr int kNextPage = 32827;
inline constexpr int kLastPage = 32824;
inline constexpr int kPreviousScreen = 32825;
inline constexpr int kNextScreen = 32826;
inline constexpr int kLineUp = 32830;
inline constexpr int kLineDown = 32829;
inline constexpr int kToParentDirectory = 32811;
inline constexpr int kGoToEditor = 32836;
inline constexpr int kUndo = 57643;
inline constexpr int kRedo = 57644;
inline constexpr int kAddUpdatePageBreak = 32856;
inline constexpr int kDeletePageBreak = 32855;
inline constexpr int kTitleOk = 36000;
inline constexpr int kTitleCancel = 36001;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileClose = 57602;
// This and the next id belong to indicators that display text.
inline constexpr int kPageField = 32832;
inline constexpr int kSourceLineIndicator = 32833;
inline constexpr int kStyle = 32839;
inline constexpr int kNextSoftPage = 32818;
inline constexpr int kPreviousSoftPage = 32820;

} // namespace marlinde::command

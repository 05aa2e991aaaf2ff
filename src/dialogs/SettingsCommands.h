#pragma once

class QWidget;

namespace marlinde {

struct CategoryRequest;
class QtPrompts;
class ZApp;

// The settings commands of the Options menu: Specific Wildcards, Standard
// Extensions, Extension Attributes and Colors. True when `commandId` is one of
// them; `listChanged` then says whether the overview's file list is to be
// built again (a list was confirmed with OK).
bool RunSettingsCommand(int commandId, ZApp& app, QWidget* parent, bool& listChanged);

// Whether a settings command can be chosen now: Extension Attributes while
// the standard list is not empty, Colors while Monochrome is off.
bool SettingsCommandEnabled(int commandId, const ZApp& app);

// The windows' prompts ask an unknown file's category with the category dialog.
void InstallCategoryDialog(QtPrompts& prompts, QWidget* parent);

} // namespace marlinde

#pragma once

#include "overview/ScheduleCommands.h"
#include "overview/ScheduleObserver.h"
#include "overview/ZOverview.h"
#include "shell/ZFrameChild.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QMenu;
class QPushButton;
class QRadioButton;

namespace marlinde {

class PrinterSource;
class CairoPrinterSource;
class ZApp;
class ZMainFrame;
class ZOverListView;
struct OverListItem;
struct ZScheduledFile;

// The directory overview window's view: the file list of the current
// directory above the schedule list, the filter buttons and the command
// buttons. It draws the overview model and turns the user's actions into its
// calls; the commands are actions named "cmd<id>", the controls "ctl<id>".
class ZOverView : public QWidget,
                  public ScheduleObserver,
                  public ZFrameChild,
                  public ZOverviewLink {
    Q_OBJECT
public:
    ZOverView(ZApp& app, ZOverview& overview, QWidget* parent = nullptr);
    ~ZOverView() override;

    // What the rest of the program provides; each may stay empty.
    // Opens a scheduled file's editing window: 0 or a message id.
    std::function<int(ZScheduledFile&)> openFileDisplay;
    // Lays a scheduled file's open editing window out again.
    std::function<void(ZScheduledFile&)> relayoutFileDisplay;
    // Brings the overview's frame to the front.
    std::function<void()> raiseFrame;
    // The main frame's description line and the overview frame's title.
    std::function<void(const QString&)> setDescription;
    std::function<void(const QString&)> setTitle;
    // Where printing goes (the printer chosen for the run); without one the
    // view asks the system's default printer, else for a PDF file.
    void SetPrinterSource(PrinterSource* printer) { printer_ = printer; }

    // Joins the main frame: the frame's commands reach the view, its menus
    // show while the view is active and the description line is the frame's.
    void SetFrame(ZMainFrame* frame);

    // The view's own command with this id, or nullptr (the frame holds the
    // shared ones: Print, To Parent Directory, Statistics, the options).
    QAction* Action(int id) const;
    const std::map<int, QAction*>& Actions() const { return actions_; }
    // The enabling of the view's own commands, run when the application is
    // idle and before a menu shows.
    void UpdateCommands() override;

    // ZFrameChild.
    QList<QMenu*> FrameMenus() override;
    bool HandleCommand(int commandId) override;
    bool UpdateCommand(int commandId, QAction& action) override;
    bool IsOverview() const override { return true; }
    int HelpContextAt(const QPoint& globalPos) const override {
        return HelpHitTest(mapFromGlobal(globalPos));
    }
    int WindowHelpContext() const override;

    // ZOverviewLink.
    void OpenPath(const std::string& text) override;
    void ApplicationActivated(bool active) override { OnApplicationActive(active); }
    void RebuildFileList() override { Refresh(); }
    void ReleaseSchedule() override;

    // The operations the other windows use.
    void Refresh();
    void RemoveSelected(bool refresh);
    void ShowScheduledFile(const ZScheduledFile& file);
    void RemoveScheduledFile(const ZScheduledFile& file);

    // File > Print, Update and Fallback of an editing window, for its one
    // file: the questions through the prompts, printing to the run's printer
    // with the "Printing" dialog, and afterwards the file's line in the
    // schedule list redrawn and selected (and the file list's icons).
    CommandResult PrintFromEditor(ZScheduledFile& file, FileCommandHooks& hooks);
    CommandResult UpdateFromEditor(ZScheduledFile& file, FileCommandHooks& hooks);
    CommandResult FallbackFromEditor(ZScheduledFile& file, FileCommandHooks& hooks);
    // The overview became the active view.
    void OnActivated();
    // The application became active again, or stopped being active.
    void OnApplicationActive(bool active);

    // Help hit-test at a point of the view: 0x10000 plus the control's id, or
    // 0x20003 for the overview itself.
    int HelpHitTest(const QPoint& point) const;

    // The popup menu for the line `row` of `list` (none between lines): 141
    // for a file, 142 for a directory, 0 for none; it prepares the property
    // title, text and icon.
    int PreparePopup(ZOverListView* list, int row);
    QMenu* PopupMenu(int id) const;
    // The property window of the prepared title, text and icon.
    void ShowProperties();
    const QString& propertyTitle() const { return propertyTitle_; }
    const QString& propertyText() const { return propertyText_; }
    int propertyIcon() const { return propertyIcon_; }

    ZOverListView* fileList() const { return fileList_; }
    ZOverListView* scheduleList() const { return scheduleList_; }
    const QString& description() const { return description_; }
    const QString& title() const { return title_; }
    bool refreshOnActivation() const { return refreshOnActivation_; }
    // The file list's keyboard anchor, -1 for none.
    int keyboardAnchor() const { return anchor_; }
    const ZScheduledFile* lastScheduled() const { return lastScheduled_; }
    // The schedule entry shown at a line of the schedule list.
    ScheduleEntry ScheduleEntryAt(int row) const;
    // The file list entry shown at a line of the file list.
    const ZFileEntry* FileEntryAt(int row) const;

    // The schedule's observer: the schedule list follows every change, drawn
    // anew once the change is complete.
    void FileRemoving(ZScheduledFile& file) override;
    void FileRepaginated(ZScheduledFile& file) override;
    void ListsChanged() override;
    void BringToFront();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QAction* MakeAction(int id, const QString& text, const QKeySequence& shortcut,
                        void (ZOverView::*handler)());
    void BuildControls();
    void BuildPopupMenus();

    // Commands.
    void OnRefresh() { Refresh(); }
    void OnSelectAll();
    void OnSchedule();
    void OnDisplay();
    void OnRemove() { RemoveSelected(true); }
    void OnClearAll();
    void OnPrint();
    // Runs a print command with the run's printer and the "Printing" dialog.
    CommandResult WithPrinter(const std::function<CommandResult(SchedulePrinter&)>& command);
    ScheduleCommandContext CommandContext() const;
    void AfterEditorCommand(ZScheduledFile& file);

public:
    // Statistics, from every window.
    static void ShowStatistics(ZApp& app, const ZSchedule& schedule, QWidget* parent);

private:
    void OnUpdate();
    void OnFallback();
    void OnChangeDirectory();
    void OnToParent();
    void OnTabSetting();
    // The settings commands of the Options menu.
    void OnSettingsCommand(int commandId);
    void OnSpecificWildcards();
    void OnStandardExtensions();
    void OnExtensionAttributes();
    void OnColors();
    void OnPageSetup();
    void OnPrintSetup();
    // The run's printer when none was set: the one Print Setup chooses, else
    // the system's default, else a PDF whose name is asked.
    CairoPrinterSource& RunPrinter();
    void OnFilter(int bit);
    void OnToPrint();
    void OnGroupByExtension();
    void OnPopupDisplay();
    void OnPopupSchedule();
    void OnPopupRemove();
    void OnPopupListFiles();
    void OnPopupRemoveFiles();

    // The lists.
    void FillFileListBox();
    void FillScheduleListBox(ScheduleEntry select);
    // The lists drawn anew after changes made elsewhere (once for many).
    void RedrawLater();
    void RedrawFileIcons();
    OverListItem FileItem(const ZFileEntry& entry) const;
    void RedrawFileLine(const ZFileEntry& entry);
    int ScheduleRowOf(ScheduleEntry entry) const;
    ScheduleEntry SelectedScheduleEntry() const;
    bool IsScheduled(const ZFileEntry& entry) const;
    void ComputeItemsPerPage();
    void SetDescriptionLine();
    void SetFilterButtons();
    void ChangeDirectory(const std::string& path);

    // Scheduling through the view: the model call with the wait cursor, then
    // the lists follow. Gives the model's result.
    ScheduleResult ScheduleEntryOfList(const ZFileEntry& entry, bool updateLists);
    void AfterScheduling(ZScheduledFile& file);
    void OpenDisplay(ZScheduledFile& file);

    // Keyboard and mouse of the lists.
    bool FileListKey(QKeyEvent* event);
    void ReachFileEntry(int target);
    bool ScheduleListKey(QKeyEvent* event);
    void FileListClicked(int row);
    void FileListDoubleClicked(int row);
    void ScheduleListDoubleClicked(int row);
    void ContextMenu(ZOverListView* list, int row, const QPoint& globalPos);

    ZApp& app_;
    ZOverview& overview_;
    ZMainFrame* frame_ = nullptr;
    QList<QMenu*> menus_;
    PrinterSource* printer_ = nullptr;
    std::unique_ptr<CairoPrinterSource> ownPrinter_;

    ZOverListView* fileList_ = nullptr;
    ZOverListView* scheduleList_ = nullptr;
    QGroupBox* filterGroup_ = nullptr;
    QRadioButton* all_ = nullptr;
    QRadioButton* standard_ = nullptr;
    QRadioButton* specific_ = nullptr;
    QCheckBox* toPrint_ = nullptr;
    std::vector<QWidget*> controls_; // in the template's order
    std::map<int, QAction*> actions_;
    QMenu* fileMenu_ = nullptr;      // 141
    QMenu* directoryMenu_ = nullptr; // 142

    std::vector<ZFileEntry> shownEntries_;
    std::vector<ScheduleEntry> scheduleRows_;
    ZScheduleDirectory* currentScheduleDirectory_ = nullptr;
    const ZScheduledFile* lastScheduled_ = nullptr;
    int anchor_ = -1;
    int itemsPerColumn_ = 1;
    int itemsPerPage_ = 1;
    int scheduleItemsPerPage_ = 1;
    int cachedOrder_ = -1; // GroupByExtension the schedule list was sorted by
    bool refreshOnActivation_ = false;
    bool redrawPending_ = false;
    QString description_;
    QString title_;

    // The popup menu's line and what the property window shows.
    ZOverListView* popupList_ = nullptr;
    int popupRow_ = -1;
    QString propertyTitle_;
    QString propertyText_;
    int propertyIcon_ = 0;
};

} // namespace marlinde

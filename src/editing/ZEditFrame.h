#pragma once

#include <QMdiSubWindow>

#include <cstdint>
#include <memory>

class QAction;

namespace marlinde {

class EditWindowHost;
class ZApp;
class ZEditDoc;
class ZEditView;
class ZPageRangeBar;
class ZSourceFile;
class ZTitleBar;

// The editing window of one scheduled file: the view with the title bar
// docked above it, the page scroller at its right and the page range bar
// below. It owns the window's commands (object names "cmd<id>").
class ZEditFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    ZEditFrame(ZApp& app, ZSourceFile& file, EditWindowHost* host, QWidget* parent = nullptr);
    ~ZEditFrame() override;

    ZEditView* view() const { return view_; }
    ZTitleBar* titleBar() const { return titleBar_; }
    ZPageRangeBar* pageRangeBar() const { return rangeBar_; }
    QWidget* scroller() const { return scroller_; }
    const ZEditDoc& document() const { return *document_; }
    QAction* action(int commandId) const;
    // Enables the commands by the view's state (and the accelerators that
    // belong to a title edit).
    void UpdateCommands();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* AddCommand(int commandId, std::initializer_list<QKeySequence> keys);

    std::unique_ptr<ZEditDoc> document_;
    ZTitleBar* titleBar_;
    ZEditView* view_;
    QWidget* scroller_;
    ZPageRangeBar* rangeBar_;
    bool closing_ = false;
};

// Opens the file's editing window, or activates the one it has, and when
// n is not 0 scrolls display line n to its top. 0, or the message id of the
// file error that kept it from opening (nothing is opened then).
int OpenFileDisplay(ZApp& app, ZSourceFile& file, std::uint32_t n, EditWindowHost* host);
// After the file was paginated again: its window, if it has one, lays out anew.
void RelayoutFileDisplay(ZSourceFile& file);
// The window showing the file, or none.
ZEditFrame* EditFrameOf(const ZSourceFile& file);

} // namespace marlinde

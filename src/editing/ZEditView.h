#pragma once

#include "app/MessageId.h"
#include "editing/LineProperties.h"
#include "editing/QtLinePainter.h"
#include "engine/FileDisplayLink.h"
#include "engine/PageModel.h"
#include "overview/ScheduleObserver.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QCursor;
class QMenu;
class QScrollBar;

namespace marlinde {

class EditWindowHost;
class ZApp;
class ZEditFrame;
class ZPageRangeBar;
class ZScroller;
class ZSourceFile;
class ZTitleBar;
struct StoredFont;

// The pagination editing view: draws one file's display lines at fixed
// character cells exactly as they print, and turns clicks, drags and keys
// into the model's page-break edits. It holds no pagination of its own; the
// file (owned by the schedule) knows the view and tells it when it goes.
class ZEditView : public QAbstractScrollArea, public FileDisplayLink, public ScheduleObserver {
    Q_OBJECT
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF; // no display line

    ZEditView(ZApp& app, ZSourceFile& file, EditWindowHost* host, QWidget* parent = nullptr);
    ~ZEditView() override;

    ZSourceFile* file() const { return file_; }
    // The frame's bars, which the view drives.
    void SetBars(ZTitleBar* titleBar, ZPageRangeBar* rangeBar, ZScroller* scroller);
    // The window's vertical scroll bar (in the scroller): a position 0..100.
    QScrollBar* scrollBar() const { return scrollBar_; }

    // Makes n (at most the last line) the top line; moves the pixels and
    // paints only what was uncovered. Scrolling always clears the selection.
    void ScrollTo(std::uint32_t n);
    // Repaints the old and the new selected line (kNone: no selection).
    void SelectLine(std::uint32_t n, bool update);
    // Marks the line's strip for repainting; whether it is visible.
    bool InvalidateLine(std::uint32_t n);
    // Lays the view out again for its file's new pagination and redraws it.
    void RelayoutFileDisplay();
    // After a repagination from outside (the file changed on disk): an open
    // title edit belongs to a pagination that is gone.
    void AfterRepagination();
    // "&Style...": the file's own style in its dialog; a changed style saves
    // the pending page breaks, paginates the file again and redisplays it (a
    // file that no longer paginates closes its window after its message).
    void StyleCommand();
    // The schedule paginated a file again (it changed on disk).
    void FileRepaginated(ZScheduledFile& file) override;

    // Page-break editing.
    int CanInsertBefore(std::uint32_t n);
    void BeginTitleEdit();
    void FinishTitleEdit(bool refresh);
    void CancelTitleEdit();
    void PickUpWord(int column);
    void RefreshAfterEdit();

    // Commands of the window (by command id); whether each is enabled now.
    void OnCommand(int commandId);
    bool CommandEnabled(int commandId) const;

    // Activation. Deactivating cancels a title edit and writes the pending
    // page breaks into the source (a failed save says so and keeps them).
    void OnActivateView(bool active);
    // To Parent Directory: saves, then leaves the window for the overview.
    void ToParentDirectory();
    // Go to Editor: the pending page breaks are written into the source
    // first, then the file's editor starts on it.
    void GoToEditor();

    // The shortcut menus: a right-button click at a point of the viewport
    // classifies its line and opens the pop-up of its kind; the commands of
    // the pop-up act on that line.
    void RightButtonDown(const QPoint& at);
    void OnShortcutCommand(int commandId);
    const LineProperties& clickedLine() const { return clicked_; }
    QMenu* shortcutMenu() const;

    // What the view shows, for the frame and the tests.
    std::uint32_t topLine() const { return top_; }
    std::uint32_t selectedLine() const { return selected_; }
    std::uint32_t lastLine() const { return last_; }
    std::uint32_t linesPerScreen() const { return linesPerScreen_; }
    int lineHeight() const { return lineHeight_; }
    int characterWidth() const { return charWidth_; }
    QRect textRect() const { return textRect_; }
    bool busy() const { return busy_; }
    bool editing() const { return editing_; }
    bool dragging() const { return dragSource_ != kNone; }
    bool monochrome() const { return painter_.monochrome(); }
    // Indicators 32832 and 32833 as last shown.
    const QString& pageField() const { return pageField_; }
    const QString& sourceLineField() const { return sourceLine_; }
    // The display line at a point of the viewport, kNone above the text.
    std::uint32_t LineAt(int y) const;

    // A font as the profile describes it, fixed-pitch, for the screen.
    static QFont ScreenFont(const StoredFont& font);
    // The pointer shown during a drag over a line where the page break may
    // go (cursor 134) or may not (cursor 133), drawn at the screen's ratio.
    static QCursor DropCursor(bool allowed, qreal devicePixelRatio);

    // The file went: the view turns inert and its window closes.
    void SourceFileDestroyed() override;

signals:
    // The window should close (To Parent Directory, or the file went).
    void closeRequested();
    void commandStateChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Layout(int cx, int cy);
    void OnScrollAction(int action);
    void Navigate(int commandId);
    void DrawLine(QPainter& painter, std::uint32_t n);
    bool Updatable() const;
    // The display line under a press at `at`, kNone where the view takes no
    // press (busy, without a file, above the text).
    std::uint32_t LineUnderPointer(const QPoint& at) const;
    // Before a press edits: the file can take markers (else its message) and
    // a manual page range being typed is accepted.
    bool PressMayEdit();
    // Whether a page break may go before display line n; false after the
    // message that says why not.
    bool InsertableBefore(std::uint32_t n);
    // Whether display line n is the page-break line of a break of at least
    // that kind (it is read into line_).
    bool IsBreakLine(std::uint32_t n, int leastKind);
    void Notify(MessageId id);
    // Next (forward) or Previous Soft Page: within the file, and on into the
    // next file while a walk is under way.
    void SoftPage(bool forward);
    // The navigation state (SoftPageWalk's) as this window sees it.
    int SoftPageState() const;
    void SetRedraw(bool on);
    void UpdatePageField();
    void UpdateSourceLine(const QPoint& at, bool inside);
    void AddUpdatePageBreak();
    void DeleteSelectedPageBreak();
    void Undo();
    void Redo();
    void EndTitleBar();
    int IndexWidth() const;
    QString Decode(const std::string& bytes) const;

    ZApp& app_;
    ZSourceFile* file_;
    EditWindowHost* host_;
    QtLinePainter painter_;
    std::uint32_t selected_ = kNone;
    int lineWidth_;
    int lineHeight_ = 1;
    int charWidth_ = 1;
    bool busy_ = false;
    int clientHeight_ = 0, clientWidth_ = 0;
    std::uint32_t linesPerScreen_ = 0;
    std::uint32_t last_ = 0;
    QRect textRect_;
    ZTitleBar* titleBar_ = nullptr;
    ZPageRangeBar* rangeBar_ = nullptr;
    ZScroller* scroller_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    std::uint32_t top_ = 0;
    std::uint32_t laidOutLines_ = 0; // display lines at the last layout

    // The title edit and the drag.
    bool editing_ = false;
    std::uint32_t editLine_ = kNone;
    std::uint32_t editingTopLine_ = kNone;
    bool swallowDoubleClick_ = false;
    bool selectionDeletable_ = false;
    std::uint32_t dragSource_ = kNone;
    std::uint32_t dragOver_ = kNone;
    std::uint32_t dragOrigin_ = kNone;

    quint64 lastPressTime_ = 0;
    std::uint32_t lastPressLine_ = kNone;
    int wheelAngle_ = 0;  // eighths of a degree not yet scrolled
    int wheelPixels_ = 0; // pixels not yet scrolled
    QString pageField_;
    QString sourceLine_;
    DisplayLine line_; // the line read last
    // The screen's lines as last painted, for a repaint while the reader is
    // held by a print.
    std::map<std::uint32_t, DisplayLine> shown_;
    std::uint32_t pickLine_ = kNone; // the line a click picks a word from
    LineProperties clicked_;         // the line of the last right-button click
    QPoint clickPoint_;
    QPointer<QMenu> shortcutMenu_;
};

// Opens the file's text for the window's display reads (0, or the message
// id of the failure; SharingViolation while a print or a scan holds the
// reader). Unless a read in progress holds it, the directory is not left
// locked: a window open on a file keeps no telltale or source write there
// waiting, this program's own (a file of another directory than the one
// shown reads its record there) or another's.
int LoadDisplayText(ZSourceFile& file);

} // namespace marlinde

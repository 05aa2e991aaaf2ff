/*
 * Shows one paginated file as rows of display lines and lets the user insert, retitle, move and
 * delete page breaks with the mouse, a title bar and commands. Scrolling goes through ScrollTo,
 * which keeps the top line, the scroll bar position and the page field in step. A page break edit
 * runs from a press, double click or command to BeginTitleEdit, which puts a provisional break
 * into the file, and ends in FinishTitleEdit or CancelTitleEdit; RefreshAfterEdit then brings the
 * screen up to date. The flag busy_ makes handlers return early during layout and for good once
 * the file is gone, while editing_, dragSource_ and dragOrigin_ say which gesture is in progress.
 * Many methods share the buffer line_, so its contents hold only until the next read.
 */
#include "editing/ZEditView.h"

#include "app/Messages.h"
#include "app/UserPrompts.h"
#include "dialogs/ZStyleDialog.h"
#include "editing/EditCommandIds.h"
#include "editing/EditWindowHost.h"
#include "editing/QtLinePainter.h"
#include "editing/ZLinePropertiesDialog.h"
#include "editing/ZPageRangeBar.h"
#include "editing/ZScrollerBar.h"
#include "editing/ZTitleBar.h"
#include "engine/DisplayLineText.h"
#include "engine/PageBreak.h"
#include "engine/PageModel.h"
#include "engine/PageNumber.h"
#include "engine/ZEditHistory.h"
#include "engine/ZSourceFile.h"
#include "overview/SoftPageWalk.h"
#include "overview/ZSchedule.h"
#include "platform/QtProgramStarter.h"
#include "print/PrintText.h"
#include "session/ZApp.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>

namespace marlinde {

namespace {

// A display line number moved by a signed count, never below 0.
std::uint32_t Moved(std::uint32_t line, long long by) {
    const long long n = static_cast<long long>(line) + by;
    return n < 0 ? 0 : static_cast<std::uint32_t>(std::min<long long>(n, 0xFFFFFFFELL));
}

// The characters of a function name as identifier mode picks it up.
bool IdentifierChar(QChar c) {
    // ASCII letters only. The colon belongs to the set so that a qualified name stays in one piece
    // going forward; PickUpWord stops at it by a separate test going backward.
    return c == u':' || c == u'_' || c == u'$' || c == u'#' || c == u'~' || c == u'.' ||
           (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

QFont ZEditView::ScreenFont(const StoredFont& stored) {
    return QtLinePainter::ScreenFont(stored);
}

// The drawing uses 32 by 32 logical units; the pixmap is made larger by the ratio, so the cursor
// stays sharp on a scaled screen.
QCursor ZEditView::DropCursor(bool allowed, qreal ratio) {
    const int size = 32;
    QPixmap pixmap(static_cast<int>(size * ratio), static_cast<int>(size * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // An arrow, as the standard pointer, with a mark below it.
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 17);
    arrow.lineTo(5, 13);
    arrow.lineTo(8, 20);
    arrow.lineTo(10, 19);
    arrow.lineTo(7, 12);
    arrow.lineTo(12, 12);
    arrow.closeSubpath();
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(Qt::black);
    p.drawPath(arrow);
    const QRectF mark(14, 16, 14, 14);
    if (allowed) {
        // A page with a break across it: the break may go here.
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(mark);
        p.setPen(QPen(Qt::black, 2.0));
        p.drawLine(QPointF(mark.left() + 2, mark.center().y()),
                   QPointF(mark.right() - 2, mark.center().y()));
    } else {
        // A circle struck through: no drop.
        p.setPen(QPen(Qt::red, 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(mark.adjusted(1, 1, -1, -1));
        p.drawLine(QPointF(mark.left() + 3.5, mark.top() + 3.5),
                   QPointF(mark.right() - 3.5, mark.bottom() - 3.5));
    }
    // The painter must let go of the pixmap before the cursor is made from it.
    p.end();
    // The hot spot is the tip of the arrow, the point where its outline starts.
    return QCursor(pixmap, 1, 1);
}

ZEditView::ZEditView(ZApp& app, ZSourceFile& file, EditWindowHost* host, QWidget* parent)
    : QAbstractScrollArea(parent), app_(app), file_(&file), host_(host), painter_(app),
      lineWidth_(file.Attributes().lineWidth()) {
    setObjectName(QStringLiteral("ZEditView"));
    // The file points back to this view from here on; the destructor takes the pointer away again.
    file_->SetView(this);
    if (host_ != nullptr && host_->Schedule() != nullptr)
        Observe(*host_->Schedule());
    // Row height and character width are the divisors of every conversion from pixels to lines and
    // columns below, so both must be above zero.
    lineHeight_ = painter_.lineHeight();
    charWidth_ = painter_.characterWidth();

    // Drawn on paper whatever the desktop's theme.
    viewport()->setAutoFillBackground(false);
    // Qt no longer clears the background, so paintEvent has to fill the whole clip itself before
    // any early return.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is down, and the source line indicator
    // would not follow the pointer.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    // The window's scroll bar is the scroller's, beside the view.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

ZEditView::~ZEditView() {
    // The pointer is cleared only if it still names this view: another view may have registered
    // with the file since.
    if (file_ != nullptr && file_->View() == this)
        file_->SetView(nullptr);
}

// Each bar may be null, and the other methods test for that before using one.
void ZEditView::SetBars(ZTitleBar* titleBar, ZPageRangeBar* rangeBar, ZScroller* scroller) {
    titleBar_ = titleBar;
    rangeBar_ = rangeBar;
    scroller_ = scroller;
    if (scroller_ != nullptr) {
        scrollBar_ = scroller_->scrollBar();
        scroller_->SetWheelTarget(viewport());
        connect(scrollBar_, &QScrollBar::actionTriggered, this, &ZEditView::OnScrollAction);
    }
    if (rangeBar_ != nullptr) {
        rangeBar_->SetView(this);
        rangeBar_->SetFile(file_);
    }
    if (titleBar_ != nullptr) {
        // FinishTitleEdit takes an argument and does not test busy_, hence the lambda;
        // CancelTitleEdit makes that test itself and is connected directly.
        connect(titleBar_, &ZTitleBar::accepted, this, [this] {
            if (!busy_)
                FinishTitleEdit(true);
        });
        connect(titleBar_, &ZTitleBar::cancelled, this, &ZEditView::CancelTitleEdit);
    }
}

void ZEditView::SourceFileDestroyed() {
    // This is never reset. Methods such as resizeEvent, which reach the file without a null test
    // of their own, rely on it after file_ is cleared.
    busy_ = true;
    file_ = nullptr;
    editing_ = false;
    dragSource_ = dragOrigin_ = kNone;
    emit closeRequested();
}

// On success the line stays in line_, and callers go on to read its kind and segments from there.
// Kinds are ordered: leastKind kTopicBreak also lets kGroupTopicBreak through.
bool ZEditView::IsBreakLine(std::uint32_t n, int leastKind) {
    if (file_->ReadDisplayLine(n, line_) != n) // beyond the end, or the reader busy
        return false;
    const bool breakLine =
        line_.state == PageModel::kPageBreakLine || line_.state == PageModel::kContentsPageBreak;
    return breakLine && line_.pageBreakKind >= leastKind;
}

bool ZEditView::Updatable() const {
    return file_ != nullptr && file_->DirectoryWritable() && file_->CanUpdate();
}

void ZEditView::Notify(MessageId id) {
    app_.prompts().Ask(id, PromptButtons::Ok, PromptIcon::Exclamation,
                       file_ != nullptr ? file_->Name() : std::string());
}

// BeginTitleEdit turns painting off so that the steps of an edit do not flicker; each way out of
// it must turn painting on again, mostly through RefreshAfterEdit.
void ZEditView::SetRedraw(bool on) {
    viewport()->setUpdatesEnabled(on);
}

// The bytes are taken as UTF-8 only if the whole string is valid; otherwise each byte becomes one
// Latin-1 character, so some text results in either case.
QString ZEditView::Decode(const std::string& bytes) const {
    const auto size = static_cast<qsizetype>(bytes.size());
    return IsValidUtf8(bytes) ? QString::fromUtf8(bytes.data(), size)
                              : QString::fromLatin1(bytes.data(), size);
}

int ZEditView::IndexWidth() const {
    // The right edge of a QRect is inclusive, hence the + 1: a right edge of 639 with 8-pixel
    // characters gives 80, even if the file's lines are 132 wide. A null rectangle has its right
    // edge at -1 and ends up with the minimum of 1.
    const int fits = textRect_.right() < 0 ? 0 : (textRect_.right() + 1) / charWidth_;
    return std::max(1, std::min(lineWidth_, fits));
}

std::uint32_t ZEditView::LineAt(int y) const {
    if (textRect_.isEmpty() || y < textRect_.top())
        return kNone;
    return Moved(top_, (y - textRect_.top()) / lineHeight_);
}

// Sizing ---------------------------------------------------------------

void ZEditView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Layout may itself cause a resize, as when it shows the scroller; such a nested call is
    // dropped.
    if (busy_)
        return;
    busy_ = true;
    Layout(viewport()->width(), viewport()->height());
    busy_ = false;
}

// Recomputes everything that depends on the window size or the number of lines. It does not test
// file_, so the callers make sure there is a file, and they hold busy_ while it runs.
void ZEditView::Layout(int cx, int cy) {
    shown_.clear(); // the lines may be others now
    clientHeight_ = cy;
    clientWidth_ = cx;
    // Only whole rows count. A height of 500 with rows of 16 gives 31 lines, 496 pixels, and the 4
    // left over are split into margins of 2 above and below.
    linesPerScreen_ = static_cast<std::uint32_t>(std::max(0, cy / lineHeight_));
    last_ = file_->LastDisplayLine();
    if (last_ == kNoDisplayLine)
        last_ = 0;
    // RefreshAfterEdit compares this with the current total to decide whether a full layout is
    // due.
    laidOutLines_ = file_->TotalDisplayLines();
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (cx < barWidth) {
        // Too narrow to show anything (the scroll bar keeps its place: taking
        // it away would widen the view again at once).
        textRect_ = QRect();
        top_ = 0;
    } else {
        const int height = static_cast<int>(linesPerScreen_) * lineHeight_;
        textRect_ = QRect(0, (cy - height) / 2, cx, height);
        if (scroller_ != nullptr)
            scroller_->show();
        // The target is the present top line, yet the call matters: it pulls top_ back if the file
        // has become shorter, and sets the scroll bar and the page field.
        ScrollTo(top_);
    }
    if (host_ != nullptr)
        host_->ShowDescription(file_->Describe(static_cast<unsigned>(app_.lineWidth()),
                                               static_cast<unsigned>(app_.linesPerPage()),
                                               static_cast<unsigned>(app_.CurrentTabSetting())));
}

void ZEditView::RelayoutFileDisplay() {
    if (busy_ || file_ == nullptr)
        return;
    busy_ = true;
    Layout(viewport()->width(), viewport()->height());
    busy_ = false;
    // ScrollTo inside Layout repaints nothing when the top line stays the same, though the text of
    // the rows may have changed.
    viewport()->update();
}

// The schedule announces files other than this one too.
void ZEditView::FileRepaginated(ZScheduledFile& file) {
    if (file.source.get() == file_)
        AfterRepagination();
}

// Display line numbers from before a pagination mean nothing after it, so the title edit, the drag
// and the selection are dropped rather than carried over.
void ZEditView::AfterRepagination() {
    if (busy_ || file_ == nullptr)
        return;
    if (editing_) {
        // The provisional page break went with the old pagination.
        editing_ = false;
        // A later cancel must not try to undo a move that belonged to the old pagination.
        dragOrigin_ = kNone;
        EndTitleBar();
    }
    dragSource_ = kNone;
    selected_ = kNone;
    // The edit that was cut short may have left painting off.
    SetRedraw(true);
    RelayoutFileDisplay();
}

// The order matters: end the title edit, let the user change a copy, save under the old
// attributes, then install the new ones and paginate.
void ZEditView::StyleCommand() {
    if (busy_ || file_ == nullptr)
        return;
    // The provisional break stands in the file itself; it has to be undone before the save below
    // could write it out.
    if (editing_)
        CancelTitleEdit();
    // The dialog works on this copy, so declining it leaves the file's attributes as they were.
    ExtensionAttributes style = file_->Attributes();
    const int kind = style.formatKind();
    if (!ZStyleDialog::Edit(style, QString::fromStdString(file_->Name()), app_.prompts(),
                            &ZStyleDialog::LanguageOptions, this))
        return;
    // A change of format starts again at the first line. Otherwise the top line is kept and Layout
    // limits it to the new length.
    if (style.formatKind() != kind)
        top_ = 0;
    file_->SaveEdits(); // a failure is reported by the save itself
    file_->Attributes() = style;
    file_->ResetStatus();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    file_->Paginate();
    QApplication::restoreOverrideCursor();
    // Without a pagination there is nothing to lay out, so the window asks to be closed instead of
    // going on to AfterRepagination.
    if (const PaginationOutcome status = file_->PaginationStatus(); !status.Paginated()) {
        // A plain result: the user declined or cancelled, already said.
        if (status.IsMessage())
            app_.prompts().Notify(status.Message(), file_->Name());
        emit closeRequested();
        return;
    }
    AfterRepagination();
    if (host_ != nullptr)
        host_->ShowDescription(file_->Describe(static_cast<unsigned>(app_.lineWidth()),
                                               static_cast<unsigned>(app_.linesPerPage()),
                                               static_cast<unsigned>(app_.CurrentTabSetting())));
    if (rangeBar_ != nullptr)
        rangeBar_->Refresh();
}

// Scrolling --------------------------------------------------------------

void ZEditView::scrollContentsBy(int, int) {
    // The scroll bar is only a position 0..100; OnScrollAction moves the view.
}

// Every change of the top line by the user ends here. Any n is accepted and limited to last_; the
// selection is dropped even when the view does not move.
void ZEditView::ScrollTo(std::uint32_t n) {
    if (file_ == nullptr)
        return;
    // This must come before top_ changes, because InvalidateLine works out the old row from the
    // current top line.
    SelectLine(kNone, false);
    n = std::min(n, last_);
    // The distance is signed and 64 bits wide; subtracting the unsigned numbers directly would
    // wrap when scrolling up.
    const long long d = (static_cast<long long>(n) - static_cast<long long>(top_)) * lineHeight_;
    top_ = n;
    if (!textRect_.isEmpty()) {
        if (d >= clientHeight_ || -d >= clientHeight_)
            viewport()->update(textRect_);
        else if (d != 0)
            viewport()->scroll(0, static_cast<int>(-d), textRect_);
    }
    if (scrollBar_ != nullptr) {
        const int position = last_ == 0 ? 0 : static_cast<int>(std::uint64_t{n} * 100 / last_);
        // With tracking on, setSliderPosition raises a SliderMove action. Unblocked, it would come
        // back through OnScrollAction and replace the exact line by the one computed from the
        // rounded percentage.
        const QSignalBlocker block(scrollBar_);
        scrollBar_->setSliderPosition(position);
        scrollBar_->setValue(position);
    }
    UpdatePageField();
}

// Steps and pages are counted in lines from top_, not read from the bar, whose 0 to 100 is too
// coarse for them. Only dragging the slider uses its position.
void ZEditView::OnScrollAction(int action) {
    if (busy_ || file_ == nullptr)
        return;
    long long target = top_;
    const long long page = linesPerScreen_;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        target = top_ - 1LL;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        target = top_ + 1LL;
        break;
    case QAbstractSlider::SliderPageStepSub:
        target = top_ - page;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        target = top_ + page;
        break;
    case QAbstractSlider::SliderMove: {
        const int p = std::clamp(scrollBar_->sliderPosition(), 0, 100);
        target = static_cast<long long>(last_) * p / 100;
        break;
    }
    case QAbstractSlider::SliderToMinimum:
        target = 0;
        break;
    case QAbstractSlider::SliderToMaximum:
        // Puts the last line on the bottom row: last_ 99 and 30 rows give 70, showing 70 to 99. A
        // short file gives a negative target, which Moved turns into 0.
        target = static_cast<long long>(last_) - page + 1;
        break;
    default:
        return;
    }
    ScrollTo(Moved(0, target));
}

// The keyboard's counterpart of OnScrollAction, with the same clamping at the end. It uses file_
// untested; OnCommand has passed CommandEnabled before calling it.
void ZEditView::Navigate(int commandId) {
    long long target = top_;
    const long long page = linesPerScreen_;
    switch (commandId) {
    case command::kFirstPage:
        target = 0;
        break;
    case command::kPreviousPage:
    case command::kNextPage: {
        const std::uint32_t to =
            commandId == command::kNextPage ? file_->NextPageStart(top_) : file_->PageStart(top_);
        if (to == kNoDisplayLine || to == 0xFFFF)
            return;
        target = to;
        break;
    }
    case command::kLastPage:
        target = static_cast<long long>(last_) - page + 1;
        break;
    case command::kPreviousScreen:
        target = top_ - page;
        break;
    case command::kNextScreen:
        target = top_ + page;
        break;
    case command::kLineUp:
        target = top_ - 1LL;
        break;
    case command::kLineDown:
        target = top_ + 1LL;
        break;
    default:
        return;
    }
    ScrollTo(Moved(0, target));
}

// Touchpads report pixels and wheels report angles. Either way the part that does not fill a whole
// line or step is kept for the next event, so slow movements add up instead of being lost.
void ZEditView::wheelEvent(QWheelEvent* event) {
    if (busy_ || file_ == nullptr)
        return;
    long long lines = 0;
    if (!event->pixelDelta().isNull()) {
        // With rows of 16, two deltas of 10 give no line and a rest of 10, then one line and a
        // rest of 4. A negative delta works the same way, as the division truncates towards zero.
        wheelPixels_ += event->pixelDelta().y();
        lines = wheelPixels_ / lineHeight_;
        wheelPixels_ -= static_cast<int>(lines) * lineHeight_;
    } else {
        wheelAngle_ += event->angleDelta().y();
        // One notch of a common wheel is 120. A finer wheel that sends 40 at a time scrolls on its
        // third event.
        const int steps = wheelAngle_ / 120;
        wheelAngle_ -= steps * 120;
        lines = static_cast<long long>(steps) * QApplication::wheelScrollLines();
    }
    // Qt counts turning away from the user as positive, which means towards the start of the file,
    // hence the minus sign.
    if (lines != 0)
        ScrollTo(Moved(top_, -lines));
    event->accept();
}

// Selection and painting ---------------------------------------------------

bool ZEditView::InvalidateLine(std::uint32_t n) {
    // The test against top_ comes before the subtraction, which would wrap for a line above the
    // screen. The result tells whether the line has a row that needs painting.
    if (n == kNone || textRect_.isEmpty() || n < top_ || n - top_ >= linesPerScreen_)
        return false;
    const int y = textRect_.top() + static_cast<int>(n - top_) * lineHeight_;
    viewport()->update(QRect(textRect_.left(), y, textRect_.width(), lineHeight_));
    return true;
}

// Leaves selectionDeletable_ alone: a caller that selects a line for deletion sets it afterwards
// and signals the command state once more.
void ZEditView::SelectLine(std::uint32_t n, bool update) {
    const std::uint32_t old = selected_;
    selected_ = n;
    const bool oldShown = InvalidateLine(old);
    const bool newShown = InvalidateLine(n);
    if (update && (oldShown || newShown))
        viewport()->update();
    emit commandStateChanged();
}

void ZEditView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect clip = event->rect();
    // The fill precedes each early return because the viewport is declared opaque; whatever is not
    // drawn later stays white paper.
    painter.fillRect(clip, Qt::white);
    if (clip.isEmpty() || busy_ || file_ == nullptr)
        return;
    // While a print holds the reader the lines come from what was read last.
    if (const int opened = file_->LoadDisplayText();
        opened != 0 && opened != ZSourceFile::kTextBusy) {
        busy_ = true; // inert from now on; it can still be closed
        return;
    }
    // Only the screen's lines are kept.
    const std::uint32_t below = Moved(top_, static_cast<int>(linesPerScreen_) + 1);
    std::erase_if(shown_, [this, below](const auto& kept) {
        return kept.first < top_ || kept.first > below;
    });
    if (!clip.intersects(textRect_))
        return;
    // Both offsets count from the top of the text, and QRect's bottom is inclusive. With the text
    // at 4 and rows of 16, a clip from 20 to 51 gives 16 and 47, that is rows 1 and 2.
    const int from = std::max(clip.top(), textRect_.top()) - textRect_.top();
    const int to = std::min(clip.bottom() + 1, textRect_.bottom() + 1) - textRect_.top() - 1;
    const std::uint32_t first = Moved(top_, from / lineHeight_);
    const std::uint32_t lastShown = std::min(last_, Moved(top_, to / lineHeight_));
    // Applies to the reads in the loop below. No return may be put between this and the reset, or
    // later readers would get index lines cut to the window.
    file_->SetIndexWidth(IndexWidth());
    for (std::uint32_t n = first; n <= lastShown && n != kNone; ++n)
        DrawLine(painter, n);
    file_->SetIndexWidth(0); // printing lays index lines out to the full width
}

void ZEditView::DrawLine(QPainter& painter, std::uint32_t n) {
    // Read with a cursor of its own: painting never moves where edits work.
    const std::uint32_t read = file_->ReadDisplayLine(n, line_);
    if (read == kNoDisplayLine)
        return;
    const DisplayLine* line = &line_;
    if (read == ZSourceFile::kDisplayBusy) {
        // The reader is in use, so the copy from an earlier paint is drawn if there is one.
        const auto kept = shown_.find(n);
        if (kept == shown_.end())
            return; // not on the screen before: blank paper until the reader is free
        line = &kept->second;
    } else {
        // Kept for paints that come while the reader is busy. The copies are keyed by line number,
        // so Layout and RefreshAfterEdit clear them when a number may mean another line.
        shown_[n] = line_;
    }
    QtLinePainter::Place place;
    place.left = textRect_.left();
    place.top = textRect_.top() + static_cast<int>(n - top_) * lineHeight_;
    place.lineWidth = lineWidth_;
    place.indexWidth = IndexWidth();
    place.suppressesHeader = file_->SuppressesHeader();
    painter_.Draw(painter, *line, n == selected_, place);
}

// Indicators ---------------------------------------------------------------

void ZEditView::UpdatePageField() {
    if (file_ == nullptr)
        return;
    // The page is that of the top line on the screen, whatever line is selected.
    pageField_ = QStringLiteral("Page ") +
                 QString::fromStdString(FormatPageNumber(file_->PageNumberOfLine(top_)));
    if (host_ != nullptr)
        host_->ShowPageField(pageField_.toStdString());
}

void ZEditView::UpdateSourceLine(const QPoint& at, bool inside) {
    QString text;
    if (inside && file_ != nullptr && !busy_ && file_->IsEditable()) {
        const std::uint32_t n = LineAt(at.y());
        // LineAt goes on counting below the text, so both the file's last line and the bottom
        // margin have to be ruled out here.
        if (n != kNone && n <= last_ && at.y() < textRect_.bottom() + 1) {
            const std::uint32_t line = file_->SourceLineNumber(n);
            // A result of 0 means there is no source line to show, and the indicator is left
            // empty.
            if (line != 0) {
                char buffer[16];
                std::snprintf(buffer, sizeof buffer, "%05u", line);
                text = QString::fromLatin1(buffer);
            }
        }
    }
    // Mouse moves are frequent; the host is told only when the text differs.
    if (text != sourceLine_) {
        sourceLine_ = text;
        if (host_ != nullptr)
            host_->ShowSourceLine(sourceLine_.toStdString());
    }
}

void ZEditView::leaveEvent(QEvent* event) {
    UpdateSourceLine(QPoint(), false);
    QAbstractScrollArea::leaveEvent(event);
}

bool ZEditView::viewportEvent(QEvent* event) {
    // The viewport is a widget of its own, and its events arrive here; leaveEvent covers only the
    // pointer leaving the view itself.
    if (event->type() == QEvent::Leave)
        UpdateSourceLine(QPoint(), false);
    return QAbstractScrollArea::viewportEvent(event);
}

void ZEditView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        painter_.TakeHighlightFromPalette();
        InvalidateLine(selected_);
    }
    QAbstractScrollArea::changeEvent(event);
}

// Mouse --------------------------------------------------------------------

int ZEditView::CanInsertBefore(std::uint32_t n) {
    if (n < file_->ContentsLines())
        return Id(MessageId::NoBreakInContents);
    if (n > last_ || n == kNone)
        return Id(MessageId::NoBreakPastEnd);
    // No line precedes it, so there is nothing for the marker test below to look at.
    if (n == 0)
        return 0;
    if (const int error = LoadDisplayText(*file_); error != 0)
        return error;
    file_->SeekDisplayLine(n - 1);
    file_->RestartSegments();
    std::string segment;
    file_->NextDisplaySegment(segment);
    file_->RestartSegments();
    return file_->MarkerAllowedAfterCurrent() ? 0 : Id(MessageId::NoBreakInComment);
}

std::uint32_t ZEditView::LineUnderPointer(const QPoint& at) const {
    // Turning the busy and closed states into kNone here spares the mouse handlers separate tests.
    return busy_ || file_ == nullptr ? kNone : LineAt(at.y());
}

bool ZEditView::PressMayEdit() {
    if (!Updatable()) {
        Notify(MessageId::NotUpdatable);
        return false;
    }
    return rangeBar_ == nullptr || rangeBar_->ValidateRange();
}

// The variant that tells the user. Dragging calls CanInsertBefore directly, since a message at
// each line passed would stop the drag.
bool ZEditView::InsertableBefore(std::uint32_t n) {
    if (const int error = CanInsertBefore(n); error != 0) {
        Notify(MessageOf(error));
        return false;
    }
    return true;
}

// While a title is edited, a left press picks up a word for it. Otherwise a press on a break of at
// least kHardBreak starts a drag, and a press on another line that can take a break selects it for
// inserting.
void ZEditView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        RightButtonDown(event->position().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    const std::uint32_t n = LineUnderPointer(at);
    if (n == kNone)
        return;
    setFocus(Qt::MouseFocusReason);
    // Qt delivers the second press of a double click before the double click
    // itself; the click it repeats has been handled already.
    const bool repeated =
        n == lastPressLine_ && event->timestamp() - lastPressTime_ <
                                   static_cast<quint64>(QApplication::doubleClickInterval());
    // Stored for a repeated press too, so a third quick press on the same line is also ignored.
    lastPressTime_ = event->timestamp();
    lastPressLine_ = n;
    if (repeated)
        return;
    if (n > last_) {
        Notify(MessageId::NoBreakPastEnd);
        return;
    }
    // A press in the contents is passed over in silence; a double click there gives the message.
    if (n < file_->ContentsLines() || !PressMayEdit())
        return;
    if (editing_) {
        pickLine_ = n;
        // The column is counted from the left edge of the text: 83 pixels in with 8-pixel
        // characters is column 10.
        PickUpWord((at.x() - textRect_.left()) / charWidth_);
        return;
    }
    if (IsBreakLine(n, kHardBreak)) {
        SelectLine(n, true);
        // The drag starts out over its own source, so a release without a move counts as a plain
        // click.
        dragSource_ = dragOver_ = n;
        selectionDeletable_ = true;
        // Keeps the moves coming when the pointer leaves the window. mouseReleaseEvent and
        // OnActivateView give the mouse back.
        grabMouse();
        // SelectLine has signalled already, but before selectionDeletable_ was set; without this
        // second signal the Delete command could keep its old state.
        emit commandStateChanged();
        return;
    }
    if (!InsertableBefore(n))
        return;
    SelectLine(n, true);
    selectionDeletable_ = false;
    emit commandStateChanged();
}

void ZEditView::mouseMoveEvent(QMouseEvent* event) {
    if (busy_ || file_ == nullptr)
        return;
    QPoint at = event->position().toPoint();
    // No drag is in progress: the move only updates the source line indicator.
    if (dragSource_ == kNone) {
        viewport()->setCursor(Qt::ArrowCursor);
        UpdateSourceLine(at, viewport()->rect().contains(at));
        return;
    }
    // The pointer stays within the text while dragging; at its top and
    // bottom rows the view scrolls.
    if (textRect_.isEmpty())
        return;
    at.setY(std::clamp(at.y(), textRect_.top(), textRect_.bottom()));
    // Each move event at the edge scrolls by one line, so the view goes on only while the pointer
    // keeps moving.
    if (at.y() == textRect_.top() && top_ != 0)
        ScrollTo(top_ - 1);
    else if (at.y() == textRect_.bottom())
        ScrollTo(top_ + 1);
    // One past the last line is the furthest target. CanInsertBefore refuses it, so the pointer
    // shows the no-drop mark there.
    const std::uint32_t m = std::min(LineAt(at.y()), last_ + 1);
    // The test reads the file and the cursor is drawn anew, so both are done only when the pointer
    // reaches another line.
    if (m != dragOver_) {
        dragOver_ = m;
        if (m == dragSource_)
            viewport()->setCursor(Qt::ArrowCursor);
        else
            viewport()->setCursor(DropCursor(CanInsertBefore(m) == 0, devicePixelRatioF()));
    }
}

void ZEditView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || busy_ || file_ == nullptr || dragSource_ == kNone)
        return;
    // dragSource_ means a drag under way, dragOrigin_ a break being moved. The value passes from
    // one to the other here, and BeginTitleEdit takes a set dragOrigin_ as the sign of a move.
    dragOrigin_ = dragSource_;
    dragSource_ = kNone;
    releaseMouse();
    viewport()->setCursor(Qt::ArrowCursor);
    if (CanInsertBefore(dragOver_) != 0) {
        dragOrigin_ = kNone; // the page break stays where it was
        return;
    }
    editLine_ = dragOver_;
    if (dragOrigin_ == editLine_) {
        dragOrigin_ = kNone; // a plain click: the line stays selected
        return;
    }
    BeginTitleEdit();
}

void ZEditView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const std::uint32_t n = LineUnderPointer(event->position().toPoint());
    if (n == kNone)
        return;
    // The first press of this double click has already put a word into the title. Going on would
    // finish the title edit and start another on this line.
    if (swallowDoubleClick_) {
        swallowDoubleClick_ = false;
        return;
    }
    if (n > last_) {
        Notify(MessageId::NoBreakPastEnd);
        return;
    }
    file_->ReadDisplayLine(n, line_);
    // Tested ahead of the contents check, because index lines lie within the contents and would
    // otherwise be refused.
    if (line_.state == PageModel::kIndexLine) {
        PageNumber page = line_.indexPage;
        // The jump goes to the main page: an index entry with minor number 2 is looked up with 0.
        page.minor = 0;
        const std::uint32_t to = file_->DisplayLineOfPage(page);
        if (to != kNoDisplayLine)
            ScrollTo(to);
        return;
    }
    if (n < file_->ContentsLines()) {
        Notify(MessageId::NoBreakInContents);
        return;
    }
    if (editing_) {
        // The refresh is left out because the next edit brings its own. If the title is in error,
        // editing_ stays set and the user remains in it.
        FinishTitleEdit(false);
        if (editing_)
            return;
        if (CanInsertBefore(n) != 0) {
            // No new edit follows, so the refresh skipped above is made up for.
            RefreshAfterEdit();
            return;
        }
        selected_ = n;
        AddUpdatePageBreak();
        return;
    }
    if (!PressMayEdit() || !InsertableBefore(n))
        return;
    selected_ = n;
    AddUpdatePageBreak();
}

// Title editing ------------------------------------------------------------

void ZEditView::BeginTitleEdit() {
    // Starts a title edit at editLine_; a set dragOrigin_ makes it a move of that break. Painting
    // stays off until RefreshAfterEdit, or until the early return turns it on.
    SetRedraw(false);
    SelectLine(kNone, false);
    if (LoadDisplayText(*file_) != 0) {
        SetRedraw(true);
        return;
    }
    QString title;
    // A moved break brings its own title along; otherwise the title is that of the break already
    // at the line. A hard break or a text line gives an empty one.
    const std::uint32_t from = dragOrigin_ != kNone ? dragOrigin_ : editLine_;
    if (IsBreakLine(from, kTopicBreak)) {
        title = Decode(line_.segments.empty() ? std::string() : line_.segments.front());
        // The title bar shows a group topic by a leading exclamation mark, which FinishTitleEdit
        // takes off again and turns back into the kind.
        if (line_.pageBreakKind == kGroupTopicBreak)
            title.prepend(u'!');
    }
    if (dragOrigin_ != kNone) {
        // The old break goes first, which can renumber the lines after it; the call returns where
        // the target line stands now.
        file_->SeekDisplayLine(dragOrigin_);
        editLine_ = file_->RemovePageBreakFor(editLine_);
    }
    // A one-character title marks the break as provisional, and the check below recognises it by
    // that character.
    const char provisional[] = {kProvisionalTitle, '\0'};
    int shift = 0;
    if (IsBreakLine(editLine_, kHardBreak))
        shift = file_->UpdatePageBreak(editLine_, kTopicBreak, provisional);
    else
        shift = file_->InsertPageBreak(editLine_, kTopicBreak, provisional);
    // The edit may have added or removed lines, so the break is followed to its new number before
    // it is read back.
    editLine_ = Moved(editLine_, shift);
    // The model may refuse (a marker the line before would take in): then
    // there is no provisional page break to edit.
    const bool provisionalShown = IsBreakLine(editLine_, kTopicBreak) && !line_.segments.empty() &&
                                  line_.segments.front()[0] == kProvisionalTitle;
    if (!provisionalShown) {
        if (dragOrigin_ != kNone) {
            // The moved page break goes back where it came from.
            dragOrigin_ = kNone;
            // The removal above has already taken place and is undone. An insertion that was
            // refused without a move leaves nothing to take back.
            const std::uint32_t line = app_.editHistory().Undo(*file_, true);
            if (line != ZEditHistory::kNoLine)
                top_ = line;
        }
        RefreshAfterEdit();
        return;
    }
    // The first line after the break becomes the top row, under the title bar. The number is
    // remembered so that FinishTitleEdit can tell whether the user has scrolled since.
    editingTopLine_ = editLine_ + 1;
    top_ = editingTopLine_;
    editing_ = true;
    if (titleBar_ != nullptr)
        titleBar_->Open(title);
    if (rangeBar_ != nullptr)
        rangeBar_->setEnabled(false);
    RefreshAfterEdit();
    if (titleBar_ != nullptr)
        titleBar_->PlaceCaret(static_cast<int>(title.size()));
    emit commandStateChanged();
}

// Turns the typed text into a kind and a title: nothing gives a hard break, "Setup" a topic, "!
// Setup" a group topic titled "Setup". On an error the edit stays open with the caret at the
// fault, and callers see this by editing_.
void ZEditView::FinishTitleEdit(bool refresh) {
    if (!editing_ || file_ == nullptr)
        return;
    const QString text = titleBar_ != nullptr ? titleBar_->Title() : QString();
    int lead = 0;
    // lead counts the characters taken off the front, so a position in the stripped title can be
    // turned back into one in the edit box. For "  ! Setup" it grows from 2 to 3 to 4.
    while (lead < text.size() && text.at(lead) == u' ')
        ++lead;
    QString s = text.mid(lead);
    int kind = s.isEmpty() ? kHardBreak : kTopicBreak;
    int error = 0;
    int caret = 0;
    if (s.startsWith(u'!')) {
        s.remove(0, 1);
        ++lead;
        kind = kGroupTopicBreak;
        int blanks = 0;
        while (blanks < s.size() && s.at(blanks) == u' ')
            ++blanks;
        s.remove(0, blanks);
        lead += blanks;
        if (s.isEmpty()) {
            error = Id(MessageId::TitleOnlyGroupMark);
            // Points at the last character before the missing title: for "!" alone lead is 1 and
            // the caret goes to 0.
            caret = lead - 1;
        }
    }
    QByteArray bytes;
    if (error == 0 && !s.isEmpty()) {
        // This ends at the latest at the first character, which is known not to be a blank.
        while (s.endsWith(u' '))
            s.chop(1);
        bytes = s.toUtf8();
        int position = 0;
        error = file_->ValidateTitle(bytes.constData(), static_cast<int>(bytes.size()), position);
        if (error != 0) {
            // The scanner counts bytes; the caret counts characters.
            position = std::clamp(position, 0, static_cast<int>(bytes.size()));
            // If the title is "éab" and the fault is at byte 3, the first three bytes decode to
            // two characters, so the caret goes to lead + 2.
            caret = lead + static_cast<int>(QString::fromUtf8(bytes.left(position)).size());
        }
    }
    if (error != 0) {
        Notify(MessageOf(error));
        if (titleBar_ != nullptr)
            titleBar_->PlaceCaret(caret);
        return;
    }
    // If the user has not scrolled, the finished break itself comes back into view as the top
    // line.
    if (top_ == editingTopLine_)
        top_ = editLine_;
    const int shift =
        file_->UpdatePageBreak(editLine_, kind, kind == kHardBreak ? "" : bytes.constData());
    top_ = Moved(top_, shift);
    editing_ = false;
    EndTitleBar();
    // The move is final now; a later cancel must not undo its removal step.
    dragOrigin_ = kNone;
    if (refresh)
        RefreshAfterEdit();
    emit commandStateChanged();
}

void ZEditView::EndTitleBar() {
    if (titleBar_ != nullptr)
        titleBar_->hide();
    setFocus(Qt::OtherFocusReason);
    if (rangeBar_ != nullptr)
        rangeBar_->setEnabled(true);
}

// Takes back in reverse order what BeginTitleEdit did: first the provisional break, then, for a
// move, the removal of the old one.
void ZEditView::CancelTitleEdit() {
    if (busy_ || !editing_ || file_ == nullptr)
        return;
    editing_ = false;
    // Used only if the history names no line to return to.
    top_ = editLine_;
    EndTitleBar();
    ZEditHistory& history = app_.editHistory();
    std::uint32_t line = history.Undo(*file_, true);
    if (line != ZEditHistory::kNoLine)
        top_ = line;
    if (dragOrigin_ != kNone) {
        dragOrigin_ = kNone;
        line = history.Undo(*file_);
        if (line != ZEditHistory::kNoLine)
            top_ = line;
    }
    RefreshAfterEdit();
    emit commandStateChanged();
}

void ZEditView::PickUpWord(int column) {
    if (titleBar_ == nullptr || column < 0 || LoadDisplayText(*file_) != 0)
        return;
    file_->ReadDisplayLine(pickLine_, line_);
    std::string bytes;
    // The segments are joined first because the clicked column counts across the whole line.
    for (const std::string& segment : line_.segments)
        bytes += segment;
    // Only the first 127 characters take part; a click further right finds nothing.
    QString line = Decode(bytes).left(127);
    if (column >= line.size())
        return;
    const bool identifiers = file_->Attributes().functionPickup();
    QString word;
    if (!identifiers) {
        if (line.at(column) == u' ')
            return;
        // Plain mode takes everything between blanks: in "call foo(x);" a click on the first o of
        // foo picks "foo(x);".
        int begin = column, end = column;
        while (begin > 0 && line.at(begin - 1) != u' ')
            --begin;
        while (end < line.size() && line.at(end) != u' ')
            ++end;
        word = line.mid(begin, end - begin);
    } else {
        if (!IdentifierChar(line.at(column)))
            return;
        // Forward, colons count as part of the name; backward they end it. In "int Box::size (" a
        // click on the B gives "Box::size()", a click on the z gives "size()".
        int end = column + 1;
        while (end < line.size() && IdentifierChar(line.at(end)))
            ++end;
        // It begins after the nearest character at or before c outside the
        // set without the colon; a colon just after that stop is skipped.
        int stop = column;
        while (stop >= 0 && IdentifierChar(line.at(stop)) && line.at(stop) != u':')
            --stop;
        int begin = stop + 1;
        if (begin < end && line.at(begin) == u':')
            ++begin;
        // A colon standing alone leaves nothing after the skip, and no word is inserted.
        if (begin >= end)
            return;
        word = line.mid(begin, end - begin);
        int next = end;
        while (next < line.size() && line.at(next) == u' ')
            ++next;
        // An opening parenthesis, blanks before it allowed, marks the name as a function, and the
        // title gets an empty pair.
        if (next < line.size() && line.at(next) == u'(')
            word += QStringLiteral("()");
    }
    titleBar_->InsertWord(word, identifiers);
    // If this press turns out to be the first half of a double click, mouseDoubleClickEvent
    // ignores the second half.
    swallowDoubleClick_ = true;
}

// The common end of the page break edits. Callers set top_ beforehand; it is limited to the file's
// length here.
void ZEditView::RefreshAfterEdit() {
    shown_.clear();
    SetRedraw(true);
    if (rangeBar_ != nullptr) {
        // The edit may have changed the page numbers that a manual range refers to, so the bar
        // goes back to its automatic range.
        rangeBar_->SwitchToAuto();
        rangeBar_->Refresh();
    }
    // Another line count makes last_ and the scroll bar stale, which calls for a full layout. With
    // the same count a repaint and a ScrollTo to the new top are enough.
    if (file_->TotalDisplayLines() != laidOutLines_) {
        RelayoutFileDisplay();
    } else {
        viewport()->update();
        ScrollTo(top_);
    }
}

// Commands -----------------------------------------------------------------

void ZEditView::AddUpdatePageBreak() {
    // Clearing dragOrigin_ tells BeginTitleEdit that nothing is being moved. The line is copied
    // because BeginTitleEdit drops the selection; selected_ must name a line on entry.
    dragOrigin_ = kNone;
    editLine_ = selected_;
    BeginTitleEdit();
}

void ZEditView::DeleteSelectedPageBreak() {
    const int shift = file_->DeletePageBreak(selected_);
    // Keeps the same text at the top when the deletion renumbers the lines.
    top_ = Moved(top_, shift);
    RefreshAfterEdit();
}

// Undo goes to whichever is being typed in: the range box, then the title box, and only otherwise
// the file's history.
void ZEditView::Undo() {
    if (rangeBar_ != nullptr && rangeBar_->RangeEditing()) {
        rangeBar_->editBox()->undo();
        return;
    }
    if (editing_) {
        if (titleBar_ != nullptr && titleBar_->editBox()->isUndoAvailable())
            titleBar_->editBox()->undo();
        // The history is left alone even if the box has nothing to undo: the provisional break was
        // entered there, and CancelTitleEdit counts on finding it.
        return;
    }
    const std::uint32_t line = app_.editHistory().Undo(*file_);
    if (line != ZEditHistory::kNoLine)
        top_ = line;
    RefreshAfterEdit();
}

void ZEditView::Redo() {
    const std::uint32_t line = app_.editHistory().Redo(*file_);
    if (line != ZEditHistory::kNoLine)
        top_ = line;
    RefreshAfterEdit();
}

// OnCommand asks this before it acts, so a rule added here both greys a command and blocks its
// shortcut.
bool ZEditView::CommandEnabled(int commandId) const {
    if (busy_ || file_ == nullptr)
        return false;
    const ZEditHistory& history = app_.editHistory();
    // While a manual page range is typed, only the navigation keys and Undo
    // (of the edit box) act.
    const bool rangeEditing = rangeBar_ != nullptr && rangeBar_->RangeEditing();
    switch (commandId) {
    case command::kUndo:
        if (rangeEditing)
            return rangeBar_->editBox()->isUndoAvailable();
        // While a title is edited, Undo belongs to its edit box.
        return editing_ ? titleBar_ != nullptr && titleBar_->editBox()->isUndoAvailable()
                        : history.CanUndo();
    case command::kRedo:
        return !editing_ && !rangeEditing && history.CanRedo();
    case command::kAddUpdatePageBreak:
        return !editing_ && !rangeEditing && selected_ != kNone;
    case command::kDeletePageBreak:
        return !editing_ && !rangeEditing && selected_ != kNone && selectionDeletable_;
    case command::kToParentDirectory:
        return !editing_;
    case command::kGoToEditor:
        return !editing_ && file_->IsEditable() && app_.editors().IsEditorAvailable(file_->Name());
    case command::kNextSoftPage:
    case command::kPreviousSoftPage: {
        if (editing_)
            return false;
        const int state = SoftPageState();
        // During a walk the command stays enabled even when this file has no further soft page,
        // since SoftPage then continues in another file.
        if (state == SoftPageWalk::kWalking)
            return true;
        // Outside a walk there must be a soft page in the wanted direction; 0 from the file means
        // there is none.
        return state == SoftPageWalk::kAvailable && file_->SoftPageBreaks() > 0 &&
               (commandId == command::kNextSoftPage ? file_->NextSoftPage(top_)
                                                    : file_->PreviousSoftPage(top_)) != 0;
    }
    default:
        // Covers navigation, the style command and the title buttons; the latter's methods return
        // at once if no title is being edited.
        return true;
    }
}

void ZEditView::OnCommand(int commandId) {
    if (!CommandEnabled(commandId))
        return;
    switch (commandId) {
    case command::kUndo:
        Undo();
        break;
    case command::kRedo:
        Redo();
        break;
    case command::kAddUpdatePageBreak:
        AddUpdatePageBreak();
        break;
    case command::kDeletePageBreak:
        DeleteSelectedPageBreak();
        break;
    case command::kToParentDirectory:
        ToParentDirectory();
        break;
    case command::kGoToEditor:
        GoToEditor();
        break;
    case command::kTitleOk:
        FinishTitleEdit(true);
        break;
    case command::kTitleCancel:
        CancelTitleEdit();
        break;
    case command::kStyle:
        StyleCommand();
        break;
    case command::kNextSoftPage:
    case command::kPreviousSoftPage:
        SoftPage(commandId == command::kNextSoftPage);
        break;
    default:
        // Ids that Navigate does not know are ignored there.
        Navigate(commandId);
        break;
    }
    emit commandStateChanged();
}

// Soft pages -----------------------------------------------------------------

int ZEditView::SoftPageState() const {
    const bool report = app_.reportSoft() != 0;
    if (SoftPageWalk* walk = host_ != nullptr ? host_->SoftPages() : nullptr)
        return walk->State(report);
    // Without a host or a walk the state follows from the report setting and the count of soft
    // breaks alone.
    return SoftPageWalk::StateOf(report, false, file_->Context().softPageBreaks);
}

void ZEditView::SoftPage(bool forward) {
    if (busy_ || editing_ || file_ == nullptr)
        return;
    if (rangeBar_ != nullptr && !rangeBar_->ValidateRange())
        return;
    const int state = SoftPageState();
    if (state == SoftPageWalk::kOff)
        return;
    // The search starts from the top line of the screen, not from the selection.
    const std::uint32_t n = forward ? file_->NextSoftPage(top_) : file_->PreviousSoftPage(top_);
    if (n != 0) {
        ScrollTo(n);
        return;
    }
    // The walk opens the next file's window, which takes this one's place.
    if (state == SoftPageWalk::kWalking && host_ != nullptr)
        host_->ContinueSoftPageWalk(*file_, forward);
}

// Activation ---------------------------------------------------------------

void ZEditView::OnActivateView(bool active) {
    if (busy_ || file_ == nullptr)
        return;
    if (!active) {
        // The provisional break must be out of the file before the save below.
        if (editing_)
            CancelTitleEdit();
        if (dragSource_ != kNone) {
            dragSource_ = kNone;
            releaseMouse();
        }
        const std::uint32_t before = file_->TotalDisplayLines();
        // Read before the save, because a successful save leaves nothing pending and the answer
        // would be lost.
        const bool saved = file_->HasPendingEdits();
        file_->SaveEdits(); // a failure is reported by the save itself
        // A save can renumber the lines even without a change in their count, so either sign leads
        // to a new layout.
        if (saved || file_->TotalDisplayLines() != before)
            AfterRepagination();
        return;
    }
    if (host_ != nullptr) {
        host_->ShowDescription(file_->Describe(static_cast<unsigned>(app_.lineWidth()),
                                               static_cast<unsigned>(app_.linesPerPage()),
                                               static_cast<unsigned>(app_.CurrentTabSetting())));
        host_->EditWindowActivated(*file_);
    }
    if (rangeBar_ != nullptr)
        rangeBar_->Refresh();
    UpdatePageField();
    // Coming back to the window in the middle of a title edit, the user can go on typing.
    if (editing_ && titleBar_ != nullptr)
        titleBar_->editBox()->setFocus(Qt::ActiveWindowFocusReason);
}

void ZEditView::ToParentDirectory() {
    if (editing_ || busy_ || file_ == nullptr)
        return;
    // Same steps as losing activation: any drag ends and the edits are saved before the window
    // goes.
    OnActivateView(false);
    if (rangeBar_ != nullptr && !rangeBar_->ValidateRange())
        return;
    // The overview is activated first, so it has the focus when this window closes.
    if (host_ != nullptr)
        host_->ActivateOverview();
    emit closeRequested();
}

void ZEditView::GoToEditor() {
    if (busy_ || file_ == nullptr)
        return;
    if (rangeBar_ != nullptr && !rangeBar_->ValidateRange())
        return;
    if (editing_ || !CommandEnabled(command::kGoToEditor))
        return;
    OnActivateView(false);
    // A save that failed has said so; the editor must not see a file whose
    // page breaks are still only in memory.
    if (file_ == nullptr || file_->HasPendingEdits())
        return;
    QtProgramStarter starter;
    app_.editors().LaunchEditor(file_->Name(), file_->Path(), starter);
}

// Shortcut menus -----------------------------------------------------------

namespace {

// Ids of the shortcut menu's entries. They also form the actions' object names and select their
// status bar prompts.
constexpr int kUpdate = 32864;
constexpr int kProperties = 32865;
constexpr int kDelete = 32866;
constexpr int kInsert = 32867;
constexpr int kGoTo = 32868;

} // namespace

QMenu* ZEditView::shortcutMenu() const {
    return shortcutMenu_.data();
}

// Right presses pass the same checks as left ones, except that index lines are let through for Go
// to and Properties.
void ZEditView::RightButtonDown(const QPoint& at) {
    const std::uint32_t n = LineUnderPointer(at);
    if (n == kNone)
        return;
    if (n > last_) {
        Notify(MessageId::NoBreakPastEnd);
        return;
    }
    // The table of contents cannot be edited, but its index lines lead on.
    file_->ReadDisplayLine(n, line_);
    std::uint32_t position = 0;
    if (line_.state != PageModel::kIndexLine) {
        if (n < file_->ContentsLines()) {
            Notify(MessageId::NoBreakInContents);
            return;
        }
        if (!PressMayEdit())
            return;
        // An existing break can be updated as it is; any other line must be able to take one.
        if (line_.state != PageModel::kPageBreakLine) {
            if (!InsertableBefore(n))
                return;
            const std::uint32_t start = file_->PageStart(n);
            position = start <= n ? n - start : 0;
            // line_ is a shared buffer, so it is filled again right before it is described.
            file_->ReadDisplayLine(n, line_);
        }
    }
    clickPoint_ = at;
    // A snapshot: the chosen command works from this, not from where the pointer is by then.
    clicked_ = DescribeLine(line_, position, file_->Attributes().linesPerPage());

    struct Item {
        int id;
        const char* label;
    };
    std::vector<Item> items;
    const char* name = nullptr;
    switch (clicked_.kind) {
    case LineProperties::kIndexLine:
        name = "menu161IndexLine";
        items = {{kGoTo, "Go to\tDbl Clk"}, {0, nullptr}, {kProperties, "Properties..."}};
        break;
    case LineProperties::kTextLine:
        name = "menu161TextLine";
        items = {{kInsert, "Insert\tDbl Clk"}, {0, nullptr}, {kProperties, "Properties..."}};
        break;
    case LineProperties::kSoftPageBreak:
        name = "menu161SoftPage";
        items = {{kUpdate, "Update\tDbl Clk"}, {0, nullptr}, {kProperties, "Properties..."}};
        break;
    default:
        name = "menu161PageBreak";
        items = {{kUpdate, "Update\tDbl Clk"},
                 {kDelete, "Delete"},
                 {0, nullptr},
                 {kProperties, "Properties..."}};
        break;
    }
    // Only the latest menu is kept; deleting it also removes its actions and their connections.
    delete shortcutMenu_;
    shortcutMenu_ = new QMenu(this);
    shortcutMenu_->setObjectName(QString::fromLatin1(name));
    for (const Item& item : items) {
        if (item.id == 0) {
            shortcutMenu_->addSeparator();
            continue;
        }
        QAction* action = shortcutMenu_->addAction(QString::fromUtf8(item.label));
        action->setObjectName(QStringLiteral("cmd%1").arg(item.id));
        if (const char* prompt = CommandPrompt(item.id))
            action->setStatusTip(QString::fromUtf8(prompt));
        // The edits wait while a title is edited.
        action->setEnabled(!editing_ || item.id == kGoTo || item.id == kProperties);
        // The lambda keeps its own copy of the id, as the item is gone when the action is
        // triggered.
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, id] { OnShortcutCommand(id); });
    }
    // popup returns at once, so the file may change while the menu is open; OnShortcutCommand
    // therefore checks the clicked line again.
    shortcutMenu_->popup(viewport()->mapToGlobal(at));
}

void ZEditView::OnShortcutCommand(int commandId) {
    if (busy_ || file_ == nullptr || clicked_.line > last_)
        return;
    switch (commandId) {
    case kUpdate:
    case kInsert:
        if (editing_)
            return;
        selected_ = clicked_.line;
        AddUpdatePageBreak();
        break;
    case kDelete:
        // The line may no longer hold a break since the menu was opened, in which case nothing is
        // deleted.
        if (editing_ || !IsBreakLine(clicked_.line, kHardBreak))
            return;
        selected_ = clicked_.line;
        DeleteSelectedPageBreak();
        SelectLine(kNone, true);
        break;
    case kGoTo: {
        file_->ReadDisplayLine(clicked_.line, line_);
        if (line_.state != PageModel::kIndexLine)
            return;
        PageNumber page = line_.indexPage;
        page.minor = 0;
        const std::uint32_t to = file_->DisplayLineOfPage(page);
        if (to != kNoDisplayLine)
            ScrollTo(to);
        break;
    }
    case kProperties: {
        // The dialog reads the snapshot and changes no command state, hence the return without the
        // signal.
        ZLinePropertiesDialog dialog(clicked_, painter_, this);
        dialog.exec();
        return;
    }
    default:
        return;
    }
    emit commandStateChanged();
}

// Gives callers a single kind of result, 0 or a message id they can show. paintEvent calls the
// file's own method instead, because it must tell a busy reader, which it can paint around, from a
// real failure.
int LoadDisplayText(ZSourceFile& file) {
    const int result = file.LoadDisplayText();
    // Held by a print or a scan in progress: the file is in use.
    return result == ZSourceFile::kTextBusy ? Id(MessageId::SharingViolation) : result;
}

} // namespace marlinde

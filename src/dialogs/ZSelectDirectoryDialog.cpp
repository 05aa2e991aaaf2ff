/*
 * Lets the user walk through drives and directories and returns the directory chosen. A
 * DirectoryChooser holds the drive, the path and the lines; the dialog passes double clicks and
 * drive choices to it and refills its list from it when the place changes. Choosing a drive also
 * changes the working directory of the process, so SelectDirectory, the entry point, saves that
 * directory before the dialog opens and restores it afterwards.
 */
#include "dialogs/ZSelectDirectoryDialog.h"

#include "app/UserPrompts.h"
#include "dialogs/OkCancelButtons.h"
#include "overview/QtStatusIcons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <unistd.h>

#include <filesystem>

namespace marlinde {

namespace {

// Item data beyond the text, written by FillDirectories and read by the delegate; Qt leaves roles
// from UserRole upwards to the application.
constexpr int kIconRole = Qt::UserRole + 1;
constexpr int kIndentRole = Qt::UserRole + 2;

// A directories line: indented 4 pixels per level, its icon at the
// indentation and the text 4 pixels to the right of it.
class DirectoryLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // With an indent of 2 and a font 20 pixels high, the icon starts 8 pixels from the row's left
    // edge and the text at 8 + 20 + 4 = 32. The highlight is filled first so that icon and text
    // lie over it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
        const int side = std::max(16, option.fontMetrics.height());
        const int left = option.rect.left() + 4 * index.data(kIndentRole).toInt();
        DrawStripIcon(
            *painter,
            QRect(left, option.rect.top() + (option.rect.height() - side) / 2, side, side),
            IconSet::Directories, index.data(kIconRole).toInt());
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect.adjusted(left - option.rect.left() + side + 4, 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

    // Repeats paint's arithmetic, plus 4 pixels after the text and 2 in height; a change to the
    // spacing in one must be made in the other.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int side = std::max(16, option.fontMetrics.height());
        return {4 * index.data(kIndentRole).toInt() + side + 4 +
                    option.fontMetrics.horizontalAdvance(index.data().toString()) + 4,
                side + 2};
    }
};

} // namespace

ZSelectDirectoryDialog::ZSelectDirectoryDialog(std::vector<DriveLine> drives,
                                               const std::string& path, UserPrompts& prompts,
                                               QWidget* parent)
    : QDialog(parent), chooser_(std::move(drives)), prompts_(prompts) {
    setObjectName("dlg167");
    setWindowTitle("Select Directory");
    auto* drivesLabel = new QLabel("D&rives:", this);
    drives_ = new QComboBox(this);
    drives_->setObjectName("ctl100");
    drivesLabel->setBuddy(drives_);
    auto* directoriesLabel = new QLabel("&Directories:", this);
    directories_ = new QListWidget(this);
    directories_->setObjectName("ctl101");
    directories_->setItemDelegate(new DirectoryLineDelegate(directories_));
    directories_->setUniformItemSizes(true);
    directories_->setMinimumHeight(directories_->fontMetrics().height() * 10);
    directoriesLabel->setBuddy(directories_);
    auto* buttons = MakeOkCancel(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(drivesLabel);
    layout->addWidget(drives_);
    layout->addWidget(directoriesLabel);
    layout->addWidget(directories_, 1);
    layout->addWidget(buttons);
    const QFontMetrics metrics(font());
    // Multiplied before dividing, so integer division loses little: a character width of 7 gives
    // 350, and a height of 16 gives 220.
    resize(metrics.averageCharWidth() * 200 / 4, metrics.height() * 110 / 8);

    // A path that cannot be read starts the dialog at the root instead.
    if (const int failed = chooser_.SetPath(path)) {
        prompts_.Notify(MessageOf(failed), path);
        // Must come before the two fills below, which show whatever the chooser holds.
        chooser_.SetPath("/");
    }
    FillDrives();
    FillDirectories();
    connect(directories_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { MoveTo(directories_->row(item)); });
    // activated fires for the user's choices only, so setting the index in code does not run
    // DriveChosen.
    connect(drives_, &QComboBox::activated, this, &ZSelectDirectoryDialog::DriveChosen);
}

void ZSelectDirectoryDialog::FillDrives() {
    const QSignalBlocker block(drives_);
    drives_->clear();
    const int side = std::max(16, drives_->fontMetrics().height());
    drives_->setIconSize(QSize(side, side));
    for (const DriveLine& drive : chooser_.drives())
        drives_->addItem(QIcon(StripIcon(IconSet::Directories, DriveIcon(drive.type), side,
                                         devicePixelRatioF())),
                         QString::fromStdString(drive.text));
    drives_->setCurrentIndex(chooser_.drive());
}

// Rows are added in the order of the chooser's lines, so a row number can be given to MoveTo as a
// line number.
void ZSelectDirectoryDialog::FillDirectories() {
    directories_->clear();
    for (const DirectoryChooser::Line& line : chooser_.lines()) {
        auto* item = new QListWidgetItem(QString::fromStdString(line.name), directories_);
        item->setData(kIconRole, line.icon);
        item->setData(kIndentRole, line.indent);
    }
    directories_->setCurrentRow(chooser_.currentLevel());
    directories_->scrollToItem(directories_->currentItem());
}

// Moves the chooser to a line and refills the list if the path has changed. Path and name are
// taken before the move, as the comparison and the message need the old values. After a failure
// the selection returns to the level it was on, and the list is not rebuilt.
void ZSelectDirectoryDialog::MoveTo(int line) {
    const int before = chooser_.currentLevel();
    const std::string path = chooser_.path();
    const std::string name = line >= 0 && line < static_cast<int>(chooser_.lines().size())
                                 ? chooser_.lines()[static_cast<std::size_t>(line)].name
                                 : std::string();
    if (const int failed = chooser_.Move(line)) {
        prompts_.Notify(MessageOf(failed), name);
        directories_->setCurrentRow(before);
        return;
    }
    if (chooser_.path() != path)
        FillDirectories();
}

void ZSelectDirectoryDialog::DriveChosen(int index) {
    const int previous = chooser_.drive();
    const std::string point = index >= 0 && index < static_cast<int>(chooser_.drives().size())
                                  ? chooser_.drives()[static_cast<std::size_t>(index)].mountPoint
                                  : std::string();
    // The drive becomes the process's current one; when it cannot, the
    // dialog stays on the drive it was on.
    if (point.empty() || ::chdir(point.c_str()) != 0 || chooser_.ChangeDrive(index) != 0) {
        // Needed because chdir may have succeeded before ChangeDrive failed; a negative index
        // means there is no earlier drive to return to.
        if (previous >= 0 &&
            ::chdir(chooser_.drives()[static_cast<std::size_t>(previous)].mountPoint.c_str()) !=
                0) {
            // The previous drive's directory went away too: the working
            // directory stays wherever it is; the one saved is put back at the end.
        }
        const QSignalBlocker block(drives_);
        // The combo box already shows the refused drive, so it is set back to match the chooser.
        drives_->setCurrentIndex(previous);
        return;
    }
    FillDirectories();
}

void ZSelectDirectoryDialog::accept() {
    // Moves into the highlighted line first, so a single click followed by OK is enough to choose
    // a directory.
    MoveTo(directories_->currentRow());
    QDialog::accept();
}

std::optional<std::string> ZSelectDirectoryDialog::SelectDirectory(const std::string& initial,
                                                                   UserPrompts& prompts,
                                                                   QWidget* parent) {
    std::error_code ec;
    // The error_code overload does not throw when the working directory cannot be read; ec then
    // remains set and the restore below is skipped.
    const std::filesystem::path saved = std::filesystem::current_path(ec);
    ZSelectDirectoryDialog dialog(ListDrives(), initial, prompts, parent);
    const int result = dialog.exec();
    // Done before the result is looked at, so Cancel restores the working directory as well as OK.
    if (!ec)
        std::filesystem::current_path(saved, ec);
    if (result != QDialog::Accepted)
        return std::nullopt;
    return dialog.path();
}

} // namespace marlinde

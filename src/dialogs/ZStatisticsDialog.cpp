/*
 * Shows the schedule's statistics as a read-only grid of labels and values, closed with OK.
 * StatisticsFields supplies the texts as pairs already formatted, and the constructor only places
 * them and names the value labels. The order of those pairs decides both the position and the
 * object name.
 */
#include "dialogs/ZStatisticsDialog.h"

#include "overview/ScheduleStatistics.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace marlinde {

namespace {
// The value fields in the order of StatisticsFields.
constexpr int kFieldIds[] = {1105, 1109, 1106, 1110, 1107, 1111, 1108, 1131, 1132, 1133};
} // namespace

ZStatisticsDialog::ZStatisticsDialog(const ScheduleStatistics& statistics, std::size_t areas,
                                     QWidget* parent)
    : QDialog(parent) {
    setObjectName("dlg123");
    setWindowTitle("Statistics");
    auto* grid = new QGridLayout;
    const auto fields = StatisticsFields(statistics, areas);
    // Stops at the shorter of the two lists, so a pair without a control id is not shown and
    // kFieldIds is not read past its end.
    for (std::size_t i = 0; i < fields.size() && i < std::size(kFieldIds); ++i) {
        // Two pairs a row, as the template places them.
        const int row = static_cast<int>(i / 2);
        // Each pair takes two grid columns: i = 5 gives row 2, label in column 2, value in column
        // 3, named ctl1111.
        const int column = static_cast<int>(i % 2) * 2;
        grid->addWidget(new QLabel(QString::fromStdString(fields[i].first), this), row, column);
        auto* value = new QLabel(QString::fromStdString(fields[i].second), this);
        value->setObjectName(QStringLiteral("ctl%1").arg(kFieldIds[i]));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Room for ten digits keeps the value columns from shrinking around short numbers.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance("0000000000"));
        grid->addWidget(value, row, column + 1);
    }
    grid->setColumnMinimumWidth(2, grid->columnMinimumWidth(2));
    grid->setHorizontalSpacing(fontMetrics().averageCharWidth() * 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ctl1");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

} // namespace marlinde

#pragma once

#include <QDialog>

#include <cstddef>

namespace marlinde {

struct ScheduleStatistics;

// "Statistics": the counts over the schedule list and the memory the
// paginated files take, each value right-aligned after its label.
class ZStatisticsDialog : public QDialog {
    Q_OBJECT
public:
    // `areas`: the 16-kilobyte areas the block allocator holds.
    ZStatisticsDialog(const ScheduleStatistics& statistics, std::size_t areas,
                      QWidget* parent = nullptr);
};

} // namespace marlinde

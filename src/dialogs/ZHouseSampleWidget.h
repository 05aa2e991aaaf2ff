#pragma once

#include "print/HouseStyle.h"

#include <QString>
#include <QWidget>

namespace marlinde {

// The House Style dialog's miniature page: white, framed in black, showing
// the dialog's fonts at screen size with what the printer can hold.
class ZHouseSampleWidget : public QWidget {
    Q_OBJECT
public:
    explicit ZHouseSampleWidget(QWidget* parent = nullptr);

    void Show(const HouseStyleChoice& choice, const HouseStyleCapacities& capacities);
    void SetDate(const QString& date);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HouseStyleChoice choice_;
    HouseStyleCapacities capacities_;
    QString date_;
};

} // namespace marlinde

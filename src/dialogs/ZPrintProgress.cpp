#include "dialogs/ZPrintProgress.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace marlinde {

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

ZPrintProgress::ZPrintProgress(QWidget* mainWindow)
    : QDialog(mainWindow), fileLine_(new QLabel("File mmmmmm.mmm, number 1234 of 9999.", this)),
      pageLine_(new QLabel("Page 1234.5678, number 1234 of 9999.", this)),
      cancel_(new QPushButton("Cancel", this)) {
    setObjectName("dlg121");
    setWindowTitle("Printing");
    // The main window takes no input while printing, but Cancel must: a
    // disabled main window would disable this child dialog too, so the
    // dialog blocks the other windows instead.
    setWindowModality(Qt::ApplicationModal);
    fileLine_->setObjectName("ctl1093");
    pageLine_->setObjectName("ctl1094");
    cancel_->setObjectName("ctl2");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileLine_);
    layout->addWidget(pageLine_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            [this] { quitting_ = true; });
}

void ZPrintProgress::Open() {
    cancelled_ = false;
    show();
    raise();
}

void ZPrintProgress::Show(std::string_view fileLine, std::string_view pageLine) {
    fileLine_->setText(Text(fileLine));
    pageLine_->setText(Text(pageLine));
    // Let the new lines reach the screen before the page is drawn.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ZPrintProgress::Close() {
    hide();
}

bool ZPrintProgress::DispatchWaitingEvent() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    return dispatcher != nullptr && dispatcher->processEvents(QEventLoop::AllEvents);
}

void ZPrintProgress::reject() {
    cancelled_ = true;
}

} // namespace marlinde

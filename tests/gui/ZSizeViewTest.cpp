/*
 * Checks that a ZSizeView gives the keyboard focus back to the child that held it when
 * RememberFocus() was called, and to its first child once that one is deleted. It also checks the
 * view's object name and size hint for dialog 107.
 */
#include "shell/ZSizeView.h"
#include "FrameTestSupport.h"
#include "resources/DialogTemplates.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace marlinde {
namespace {

TEST(ZSizeView, GivesTheFocusBackToTheControlThatHadIt) {
    test::EnsureApplication();
    QWidget window;
    auto* view = new ZSizeView(107, &window);
    auto* first = new QLineEdit(view);
    auto* second = new QLineEdit(view);
    auto* other = new QLineEdit(&window);
    auto* viewLayout = new QVBoxLayout(view);
    viewLayout->addWidget(first);
    viewLayout->addWidget(second);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(view);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(view->objectName(), QStringLiteral("dlg107"));
    EXPECT_EQ(view->sizeHint(), DialogSizeInPixels(107));

    // The second field is used because the first is also the fallback, so it could not tell the
    // two cases apart.
    second->setFocus();
    view->RememberFocus();
    other->setFocus();
    view->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), second);

    // That control gone: the view's first control takes the focus.
    delete second;
    other->setFocus();
    view->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), first);
}

} // namespace
} // namespace marlinde

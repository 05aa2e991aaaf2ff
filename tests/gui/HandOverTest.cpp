#include "../unit/app/TempDir.h"
#include "FrameTestSupport.h"
#include "platform/QtInstanceLink.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <vector>

namespace marlinde {
namespace {

// Real instances of the program, offscreen, sharing one private runtime
// directory (so one socket) and recording each start-up and hand-over text.
class Instances {
public:
    Instances() {
        test::EnsureApplication();
        ::chmod(dir_.path().c_str(), 0700);
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert("QT_QPA_PLATFORM", "offscreen");
        env_.insert("XDG_RUNTIME_DIR", Path(""));
        env_.insert("MARLINDE_INI", Path("MARLINDE.INI"));
        env_.insert("MARLINDE_OPEN_LOG", Path("opened.log"));
        // This process talks to the same socket.
        qputenv("XDG_RUNTIME_DIR", Path("").toLocal8Bit());
    }
    // Processes still running are killed in the destructor body, while the temporary directory
    // they work in still exists.
    ~Instances() {
        for (auto& p : started_)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        qunsetenv("XDG_RUNTIME_DIR");
    }

    QString Path(const char* name) const {
        return QString::fromStdString(dir_.path()) + (*name ? "/" : "") + name;
    }

    // The reference stays valid across later starts: the vector holds pointers, so its growth
    // moves these and not the processes.
    QProcess& Start(const QStringList& args = {}, const QString& workingDirectory = {}) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env_);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (!workingDirectory.isEmpty())
            p->setWorkingDirectory(workingDirectory);
        p->start(QStringLiteral(MARLINDE_BINARY), args);
        EXPECT_TRUE(p->waitForStarted(5000));
        started_.push_back(std::move(p));
        return *started_.back();
    }

    // A missing log reads as no entries. A start without a path leaves an empty line: "\n" splits
    // into two empty strings, and dropping the last leaves one entry. A line still being written,
    // without its newline, is dropped too.
    QStringList Opened() const {
        QFile f(Path("opened.log"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        lines.removeLast(); // after the last newline
        return lines;
    }

    // Waits until `count` texts were opened.
    bool WaitOpened(qsizetype count) const {
        QElapsedTimer t;
        t.start();
        while (Opened().size() < count && t.elapsed() < 10000)
            QTest::qWait(20);
        // The log is read once more, so a text that arrives right at the time limit still counts.
        return Opened().size() >= count;
    }

    // Runs one more start to its end; its exit status, -1 when it did not end.
    int RunToEnd(const QStringList& args, const QString& workingDirectory = {}) {
        QProcess& p = Start(args, workingDirectory);
        if (!p.waitForFinished(10000))
            return -1;
        // A crash also gives -1, so an expected 0 or 1 can come only from a normal exit.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

private:
    test::TempDir dir_;
    QProcessEnvironment env_;
    std::vector<std::unique_ptr<QProcess>> started_;
};

TEST(HandOver, SecondStartHandsItsPathToTheFirstAndEnds) {
    Instances run;
    QProcess& first = run.Start();
    ASSERT_TRUE(run.WaitOpened(1));
    EXPECT_EQ(run.Opened(), QStringList{""});

    // C sources: a file of an unknown kind would ask its category, and the
    // hand-overs after it would wait for that dialog.
    for (const char* name : {"a.c", "b.c"}) {
        QFile source(run.Path(name));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
        source.write("int x;\n");
    }
    const QString file = run.Path("a.c");
    EXPECT_EQ(run.RunToEnd({file}), 0);
    EXPECT_EQ(run.RunToEnd({run.Path("")}), 0); // a directory
    // A relative path is the second start's: it reaches the first in full.
    EXPECT_EQ(run.RunToEnd({"b.c"}, run.Path("")), 0);
    ASSERT_TRUE(run.WaitOpened(4));
    EXPECT_EQ(run.Opened(), (QStringList{"", file, run.Path(""), run.Path("b.c")}));
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST(HandOver, MalformedCommandIsRefused) {
    Instances run;
    run.Start();
    ASSERT_TRUE(run.WaitOpened(1));
    const QString name = QtInstanceLink::ServerName();
    // Guards the commands below: the name must lie in the private directory, or they could reach
    // an instance outside the test.
    ASSERT_TRUE(name.startsWith(run.Path("")));
    EXPECT_EQ(QtInstanceLink::Send(name, "[open(\"/src/a.c)]", 5000), 0);
    EXPECT_EQ(QtInstanceLink::Send(name, "open /src/a.c", 5000), 0);
    // The well-formed command goes last: it shows that the instance still serves after two
    // refusals, and the log then holds no trace of them.
    EXPECT_EQ(QtInstanceLink::Send(name, "[open(\"/src/b.c\")]", 5000), 1);
    ASSERT_TRUE(run.WaitOpened(2));
    EXPECT_EQ(run.Opened(), (QStringList{"", "/src/b.c"}));
}

TEST(HandOver, InstanceKilledLeavesNoServerBehind) {
    Instances run;
    QProcess& first = run.Start();
    ASSERT_TRUE(run.WaitOpened(1));
    first.kill(); // SIGKILL: its socket file stays
    ASSERT_TRUE(first.waitForFinished(5000));
    // Without the leftover socket file the second start would meet no obstacle and the test would
    // prove nothing.
    ASSERT_TRUE(QFile::exists(QtInstanceLink::ServerName()));

    QProcess& second = run.Start();
    ASSERT_TRUE(run.WaitOpened(2));
    EXPECT_EQ(run.RunToEnd({"/src/c.c"}), 0);
    ASSERT_TRUE(run.WaitOpened(3));
    EXPECT_EQ(run.Opened().last(), QStringLiteral("/src/c.c"));
    EXPECT_EQ(second.state(), QProcess::Running);
}

TEST(HandOver, TwoStartedTogetherEndWithOneServer) {
    Instances run;
    QProcess& a = run.Start();
    QProcess& b = run.Start();
    // One serves and stays; the other hands over (its empty text) and ends.
    ASSERT_TRUE(run.WaitOpened(2));
    QElapsedTimer t;
    t.start();
    while (a.state() == QProcess::Running && b.state() == QProcess::Running && t.elapsed() < 10000)
        QTest::qWait(20);
    const bool aRuns = a.state() == QProcess::Running;
    const bool bRuns = b.state() == QProcess::Running;
    // Exactly one may run: both running after the time limit fails, and so does both ended.
    EXPECT_NE(aRuns, bRuns);
    QProcess& ended = aRuns ? b : a;
    EXPECT_EQ(ended.exitCode(), 0);
    EXPECT_EQ(run.RunToEnd({"/src/d.c"}), 0);
}

TEST(HandOver, TerminationSignalEndsTheRunAsACloseDoes) {
    Instances run;
    QProcess& first = run.Start();
    ASSERT_TRUE(run.WaitOpened(1));
    first.terminate(); // SIGTERM, as a session that ends sends it
    ASSERT_TRUE(first.waitForFinished(10000));
    // A process that dies of the signal itself is reported as CrashExit, so NormalExit shows that
    // the program handled it.
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

} // namespace
} // namespace marlinde

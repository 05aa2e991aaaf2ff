/*
 * Launches the program named by the first string as a detached process, with the remaining strings
 * as its arguments; an empty list gives false.
 */
#include "platform/QtProgramStarter.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace marlinde {

bool QtProgramStarter::Start(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return false;
    QStringList rest;
    for (std::size_t i = 1; i < arguments.size(); ++i)
        rest << QString::fromStdString(arguments[i]);
    return QProcess::startDetached(QString::fromStdString(arguments[0]), rest);
}

} // namespace marlinde

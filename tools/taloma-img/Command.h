// Sub-commands of taloma-img. Each command file registers its commands with a
// static CommandRegistrar, so new commands need no edit of main.cpp:
//
//   static int runInfo(const QStringList& args);
//   static CommandRegistrar info("info", "info FILE", "print format, pages and sizes", runInfo);
//
// A command returns the process exit status: 0 on success; on failure it has
// printed one line "taloma-img: <what>: <result text>" to standard error.
#ifndef TALOMA_IMG_COMMAND_H
#define TALOMA_IMG_COMMAND_H

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

struct Command
{
    QString usage;
    QString summary;
    std::function<int(const QStringList&)> run;
};

std::map<QString, Command>& commandTable();

struct CommandRegistrar
{
    CommandRegistrar(const char* name, const char* usage, const char* summary,
                     std::function<int(const QStringList&)> run)
    {
        commandTable()[QString::fromLatin1(name)] = {QString::fromLatin1(usage),
                                                     QString::fromLatin1(summary), std::move(run)};
    }
};

// Prints "taloma-img: <what>: <text of code>" to standard error and returns 1.
int failWith(const QString& what, int code);
// Prints "taloma-img: <message>" to standard error and returns 2 (usage errors).
int usageError(const QString& message);

#endif

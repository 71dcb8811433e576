// taloma-img: the image layers from the shell (batch conversion, checks).
#include "Command.h"
#include "HeadlessGui.h"
#include "ResultText.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

// Created on first use and shared by every caller; std::map keeps the commands sorted by name, so
// the usage list comes out in alphabetical order.
std::map<QString, Command>& commandTable()
{
    static std::map<QString, Command> table;
    return table;
}

// Reports a failed layer call with its result text and numeric code; the exit status is 1 whatever
// the code was.
int failWith(const QString& what, int code)
{
    std::fprintf(stderr, "taloma-img: %s: %s (%d)\n", qUtf8Printable(what),
                 qUtf8Printable(resultCodeText(code)), code);
    return 1;
}

// Status 2 marks a mistake on the command line, as opposed to 1 for a failed call.
int usageError(const QString& message)
{
    std::fprintf(stderr, "taloma-img: %s\n", qUtf8Printable(message));
    return 2;
}

static void printUsage(FILE* out)
{
    std::fprintf(out, "usage: taloma-img COMMAND [ARGUMENTS]\n\ncommands:\n");
    for (const auto& [name, command] : commandTable())
        std::fprintf(out, "  %-60s %s\n", qUtf8Printable(command.usage),
                     qUtf8Printable(command.summary));
}

int main(int argc, char* argv[])
{
    preferOffscreenPlatform(); // OFD text needs fonts
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    // No arguments at all is a usage error (usage on stderr, status 2), while an explicit --help
    // or -h prints to stdout and exits 0.
    if (args.isEmpty() || args.first() == "--help" || args.first() == "-h") {
        printUsage(args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    const auto it = commandTable().find(name);
    if (it == commandTable().end()) {
        printUsage(stderr);
        return usageError(QStringLiteral("unknown command \"%1\"").arg(name));
    }
    // The command gets the arguments that follow its name, not the name itself.
    return it->second.run(args);
}

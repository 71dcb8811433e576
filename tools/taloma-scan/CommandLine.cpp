/*
 * Turns taloma-scan's argument list into a ScanCommand and supplies its usage text.
 * parseScanCommand walks the arguments once and accepts every value flag either as "--flag=value"
 * or as "--flag value". It relies on takeValue, which can advance the loop index past the value it
 * consumed. After the walk it puts the --source, --mode and --resolution pairs ahead of the
 * --option pairs, then checks that the combination describes a run.
 */
#include "CommandLine.h"

namespace {

// With "flag=" the value is the text after '='. Otherwise the next argument is consumed by
// advancing *i, so the caller's loop skips it: for ["--device", "A"] at i=0 the value is "A" and i
// becomes 1. A flag in last place without '=' is an error.
bool takeValue(const QStringList& arguments, int* i, const QString& flag, QString* value,
               QString* error)
{
    const QString argument = arguments[*i];
    if (argument.startsWith(flag + '=')) {
        *value = argument.mid(flag.size() + 1);
        return true;
    }
    if (*i + 1 >= arguments.size()) {
        *error = QStringLiteral("%1 needs a value").arg(flag);
        return false;
    }
    *value = arguments[++*i];
    return true;
}

// Requires the exact flag or the flag followed by '=', so "--devices" does not count as
// "--device".
bool isFlag(const QString& argument, const char* flag)
{
    return argument == QLatin1String(flag) || argument.startsWith(QLatin1String(flag) + '=');
}

} // namespace

bool parseScanCommand(const QStringList& arguments, ScanCommand* command, QString* error)
{
    QVector<QPair<QString, QString>> named; // --source, --mode, --resolution
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        QString value;
        if (a == "--help" || a == "-h") {
            command->help = true;
        } else if (a == "--list") {
            command->list = true;
        } else if (a == "--ocr") {
            command->ocr = true;
        } else if (a == "--single") {
            command->single = true;
        } else if (isFlag(a, "--device")) {
            if (!takeValue(arguments, &i, "--device", &command->device, error))
                return false;
        } else if (isFlag(a, "--scheme")) {
            if (!takeValue(arguments, &i, "--scheme", &command->scheme, error))
                return false;
        } else if (isFlag(a, "--output")) {
            if (!takeValue(arguments, &i, "--output", &command->output, error))
                return false;
        } else if (isFlag(a, "--source") || isFlag(a, "--mode") || isFlag(a, "--resolution")) {
            // section('=', 0, 0) cuts off any "=value", which leaves the bare flag both for
            // takeValue's prefix test and for the stored option name.
            const QString flag = a.section('=', 0, 0);
            if (!takeValue(arguments, &i, flag, &value, error))
                return false;
            // mid(2) drops the leading dashes, so "--mode=Gray" is stored as the option pair
            // ("mode", "Gray").
            named.append({flag.mid(2), value});
        } else if (isFlag(a, "--option")) {
            if (!takeValue(arguments, &i, "--option", &value, error))
                return false;
            const int equals = value.indexOf('=');
            // A value of -1 (no '=') and 0 (an empty name, as in "=x") are both rejected; an empty
            // value such as "name=" is accepted.
            if (equals <= 0) {
                *error = QStringLiteral("--option takes name=value, not \"%1\"").arg(value);
                return false;
            }
            command->options.append({value.left(equals), value.mid(equals + 1)});
        } else {
            *error = QStringLiteral("unknown argument \"%1\"").arg(a);
            return false;
        }
    }
    // The named device flags go before every --option pair, and each group keeps its command-line
    // order.
    command->options = named + command->options;
    // Help and listing need neither a scheme nor an output, so the checks below are skipped.
    if (command->help || command->list)
        return true;
    // Exactly one of the two must be given: when both are empty or both are set, the two isEmpty()
    // results are equal.
    if (command->scheme.isEmpty() == command->output.isEmpty()) {
        *error = QStringLiteral("give either --scheme NAME or --output FILE");
        return false;
    }
    // Whether the output suffix is searchable is not checked here.
    if (command->ocr && command->output.isEmpty()) {
        *error = QStringLiteral(
            "--ocr goes with --output (a scheme says itself whether it recognises text)");
        return false;
    }
    return true;
}

QString scanUsage()
{
    return QStringLiteral(
        "Usage: taloma-scan --list\n"
        "       taloma-scan [device options] --scheme NAME\n"
        "       taloma-scan [device options] --output FILE [--ocr]\n"
        "\n"
        "Scans pages and prints the path of every file written, one a line.\n"
        "\n"
        "  --list               list the scanners: name, vendor, model, type, connection\n"
        "  --device NAME        the scanner to use (default: the last one used, else the\n"
        "                       first real scanner, else the virtual scanner)\n"
        "  --source SOURCE      e.g. Flatbed, \"ADF Front\", \"ADF Duplex\"\n"
        "  --mode MODE          Color, Gray or Lineart\n"
        "  --resolution DPI\n"
        "  --option NAME=VALUE  any device option; may be repeated\n"
        "  --single             scan one page only\n"
        "  --scheme NAME        scan into the files of a stored batch scheme (the section\n"
        "                       NAME of config.ini): its folder, names, sub-folders, odd/even\n"
        "                       pages and multi-page files, as the application does\n"
        "  --output FILE        scan into FILE: every page into one file for .tif, .tiff,\n"
        "                       .pdf, .ofd and .gif, otherwise one page\n"
        "  --ocr                with --output .pdf or .ofd: a searchable document\n"
        "  --help               this text\n"
        "\n"
        "Exit status: 0 when every page was written, 1 when the scanner reported a\n"
        "problem or pages could not be written, 2 for a wrong command line.\n");
}

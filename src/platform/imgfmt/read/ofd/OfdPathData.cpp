// Lenient readers of the attribute grammars (see OfdPathData.h).
#include "OfdPathData.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace imgfmt {

namespace {

// Pi used to convert the arc's rotation from degrees and to adjust the sweep.
constexpr double kPi = 3.14159265358979323846;

QStringList tokens(const QString& text)
{
    // Any run of whitespace or commas separates tokens, and empty tokens are dropped, so "M 10,20
    // L 30 40" gives six tokens. A command joined to a number, such as "L3", stays one token.
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

bool toNumber(const QString& token, double& value)
{
    bool ok = false;
    value = token.toDouble(&ok);
    // Non-finite values and magnitudes above 1e7 count as unreadable.
    return ok && std::isfinite(value) && std::fabs(value) <= 1e7;
}

// Endpoint arc as cubic Béziers: the centre form of the ellipse, then one
// curve per quarter turn at most.
void arcTo(QPainterPath& path, double rx, double ry, double angle, bool large, bool sweep,
           const QPointF& end)
{
    const QPointF start = path.currentPosition();
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // Degenerate radii, or an end point equal to the start, give a straight line instead.
    if (rx < 1e-9 || ry < 1e-9 || start == end) {
        path.lineTo(end);
        return;
    }
    const double phi = angle * kPi / 180, c = std::cos(phi), s = std::sin(phi);
    // Half the chord, turned into the ellipse's own axes.
    const double dx = (start.x() - end.x()) / 2, dy = (start.y() - end.y()) / 2;
    const double x1 = c * dx + s * dy, y1 = -s * dx + c * dy;
    const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    // lambda above 1 means the radii cannot reach the end point; scaling both by sqrt(lambda)
    // makes the ellipse just fit, which puts the centre at the chord's midpoint.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // The sign picks one of the two possible centres; clamping at zero stops rounding from
    // producing the square root of a negative number.
    const double coef = (large != sweep ? 1 : -1) * std::sqrt(std::max(0.0, num / den));
    const double cxp = coef * rx * y1 / ry, cyp = -coef * ry * x1 / rx;
    const double cx = c * cxp - s * cyp + (start.x() + end.x()) / 2;
    const double cy = s * cxp + c * cyp + (start.y() + end.y()) / 2;
    auto angleBetween = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double ux = (x1 - cxp) / rx, uy = (y1 - cyp) / ry;
    const double vx = (-x1 - cxp) / rx, vy = (-y1 - cyp) / ry;
    const double theta = angleBetween(1, 0, ux, uy);
    double sweepAngle = angleBetween(ux, uy, vx, vy);
    // The sweep flag fixes the turning direction, so the angle is moved by a full turn when its
    // sign disagrees.
    if (!sweep && sweepAngle > 0)
        sweepAngle -= 2 * kPi;
    else if (sweep && sweepAngle < 0)
        sweepAngle += 2 * kPi;
    // One curve per quarter turn at most, with an epsilon so exactly π/2 stays one segment; a
    // sweep of 3π/2 gives three segments.
    const int segments = std::max(1, int(std::ceil(std::fabs(sweepAngle) / (kPi / 2) - 1e-9)));
    // Control points lie at 4/3·tan(step/4) times the derivative from each end of a segment.
    const double step = sweepAngle / segments, k = 4.0 / 3.0 * std::tan(step / 4);
    auto point = [&](double t) {
        return QPointF(cx + rx * std::cos(t) * c - ry * std::sin(t) * s,
                       cy + rx * std::cos(t) * s + ry * std::sin(t) * c);
    };
    auto tangent = [&](double t) {
        return QPointF(-rx * std::sin(t) * c - ry * std::cos(t) * s,
                       -rx * std::sin(t) * s + ry * std::cos(t) * c);
    };
    for (int i = 0; i < segments; ++i) {
        const double t1 = theta + i * step, t2 = t1 + step;
        // The last curve ends exactly at end, so rounding does not move the next command's start.
        const QPointF to = i == segments - 1 ? end : point(t2);
        path.cubicTo(point(t1) + k * tangent(t1), point(t2) - k * tangent(t2), to);
    }
}

int argumentCount(QChar command)
{
    // Argument counts per command; -1 for any other letter, which makes the whole data unreadable.
    switch (command.toLatin1()) {
    case 'M':
    case 'S':
    case 'L':
        return 2;
    case 'Q':
        return 4;
    case 'B':
        return 6;
    case 'A':
        return 7;
    case 'C':
        return 0;
    default:
        return -1;
    }
}

void apply(QPainterPath& path, QChar command, const double* a)
{
    switch (command.toLatin1()) {
    case 'M':
    case 'S':
        path.moveTo(a[0], a[1]);
        break;
    case 'L':
        path.lineTo(a[0], a[1]);
        break;
    case 'Q':
        path.quadTo(a[0], a[1], a[2], a[3]);
        break;
    case 'B':
        path.cubicTo(a[0], a[1], a[2], a[3], a[4], a[5]);
        break;
    case 'A':
        arcTo(path, a[0], a[1], a[2], a[3] != 0, a[4] != 0, QPointF(a[5], a[6]));
        break;
    default:
        // Only C reaches here, since argumentCount gates every other letter.
        path.closeSubpath();
        break;
    }
}

} // namespace

bool parseAbbreviatedData(const QString& data, QPainterPath& path)
{
    // The path is cleared first; on false it holds whatever was built so far, which drawOfdPath
    // then discards.
    path = QPainterPath();
    const QStringList parts = tokens(data);
    QChar command;
    int i = 0;
    while (i < parts.size()) {
        const QString& token = parts[i];
        if (token.size() == 1 && token[0].isLetter()) {
            // Letters are upper-cased, so lowercase commands act as the uppercase ones. The
            // following numbers keep reusing the last command: "M 0 0 L 10 0 20 10 C" gives a
            // move, two lines and a close.
            command = token[0].toUpper();
            if (argumentCount(command) < 0)
                return false;
            ++i;
            if (argumentCount(command) == 0) {
                apply(path, command, nullptr);
                continue;
            }
        } else if (command.isNull() || argumentCount(command) == 0) {
            return false; // numbers with no command to give them to
        }
        const int n = argumentCount(command);
        double a[7];
        // A command with too few numbers left fails the whole data.
        if (i + n > parts.size())
            return false;
        for (int k = 0; k < n; ++k)
            if (!toNumber(parts[i + k], a[k]))
                return false;
        i += n;
        apply(path, command, a);
    }
    return true;
}

bool parseDeltas(const QString& text, std::vector<double>& deltas)
{
    deltas.clear();
    const QStringList parts = tokens(text);
    for (int i = 0; i < parts.size(); ++i) {
        double value = 0;
        // "g count value" stands for count copies of value: "1 g 3 2.5 4" gives {1 2.5 2.5 2.5 4}.
        // count is truncated to a whole number and must lie between 0 and 100000.
        if (parts[i] == QLatin1String("g")) {
            double count = 0;
            if (i + 2 >= parts.size() || !toNumber(parts[i + 1], count) ||
                !toNumber(parts[i + 2], value) || count < 0 || count > 100000)
                return false;
            deltas.insert(deltas.end(), size_t(count), value);
            i += 2;
        } else if (toNumber(parts[i], value)) {
            deltas.push_back(value);
        } else {
            return false;
        }
    }
    return true;
}

bool parseNumberList(const QString& text, std::vector<double>& numbers)
{
    // One bad token fails the whole list; empty text gives an empty list and true.
    numbers.clear();
    for (const QString& token : tokens(text)) {
        double value = 0;
        if (!toNumber(token, value))
            return false;
        numbers.push_back(value);
    }
    return true;
}

bool parseOfdColor(const QString& value, int bitsPerComponent, int alpha, QColor& color)
{
    // With bits clamped to 1–16, maximum is 2^bits − 1; for example, 8 bits gives 255, so "128 0
    // 255" gives about 0.502, 0 and 1.
    const double maximum = double((1u << std::clamp(bitsPerComponent, 1, 16)) - 1);
    std::vector<double> c;
    for (const QString& token : tokens(value)) {
        double v = 0;
        bool ok = false;
        // "#FF" is read as hex 255; every component is clamped into 0–1, and alpha into 0–255.
        if (token.startsWith('#'))
            v = double(token.midRef(1).toUInt(&ok, 16));
        else
            ok = toNumber(token, v);
        if (!ok)
            return false;
        c.push_back(std::clamp(v / maximum, 0.0, 1.0));
    }
    const double a = std::clamp(alpha, 0, 255) / 255.0;
    switch (c.size()) {
    case 1:
        color = QColor::fromRgbF(c[0], c[0], c[0], a);
        return true;
    case 3:
        color = QColor::fromRgbF(c[0], c[1], c[2], a);
        return true;
    case 4: // CMYK without a profile: the plain complement
        // For example, C=1, M=Y=K=0 gives r=0, g=1, b=1. Component counts other than 1, 3 and 4
        // fail.
        color = QColor::fromRgbF((1 - c[0]) * (1 - c[3]), (1 - c[1]) * (1 - c[3]),
                                 (1 - c[2]) * (1 - c[3]), a);
        return true;
    default:
        return false;
    }
}

} // namespace imgfmt

// bench_rotate FILE TURN: turns FILE in place (TURN 90, 180 or 270 degrees
// clockwise) as the multiple rotation does, and prints the wall and CPU time
// of that one call and how the file was turned.
#include "ImageFileRotation.h"

#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_rotate FILE 90|180|270\n");
        return 2;
    }
    const int degrees = std::atoi(argv[2]);
    const PageTurn turn = degrees == 90    ? PageTurn::Clockwise
                          : degrees == 180 ? PageTurn::Half
                                           : PageTurn::Anticlockwise;
    const double cpu = cpuMs();
    const auto start = std::chrono::steady_clock::now();
    const FileRotation done = rotateImageFile(QString::fromLocal8Bit(argv[1]), turn);
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const char* outcome = done.outcome == FileRotation::TurnedLossless ? "lossless"
                          : done.outcome == FileRotation::Turned       ? "decoded"
                          : done.outcome == FileRotation::Skipped      ? "skipped"
                                                                       : "failed";
    std::printf("rotate_ms=%.1f\nrotate_cpu_ms=%.1f\noutcome=%s\n", wall, cpuMs() - cpu, outcome);
    return done.code == 0 ? 0 : 1;
}

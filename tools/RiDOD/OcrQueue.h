// A first-come, first-served queue shared by every recognition process of
// the user, which lets at most `slots` of them work at a time.
//
// A batch scan starts one recognition process per saved file, all at once;
// run together they would fight over the cores and the memory. The queue
// lives in a folder of small files:
//   counter     the last ticket number handed out (read and raised under flock)
//   t-<number>  one per waiting process, flock-held by it for as long as it
//               waits; numbers grow, so name order is arrival order
//   slot-<k>    k = 0 .. slots-1; a process works while it holds one's flock
// A waiting process sleeps on the lock of the live ticket just before its
// own; the oldest one looks for a free slot. The kernel drops the locks of a
// process that dies, so a killed waiter's ticket is seen to be dead (its lock
// can be taken) and removed, and a killed worker's slot is free again: the
// queue never stalls on a process that is gone.
//
// One object per process, used by one thread.
#ifndef TALOMA_RIDOD_OCRQUEUE_H
#define TALOMA_RIDOD_OCRQUEUE_H

#include <cstdint>
#include <functional>
#include <string>

class OcrQueue
{
public:
    // folder: where the queue lives; it and its parent are made when missing.
    OcrQueue(std::string folder, int slots);
    ~OcrQueue(); // leaves the queue
    OcrQueue(const OcrQueue&) = delete;
    OcrQueue& operator=(const OcrQueue&) = delete;

    // Blocks until this process holds a slot, after every process that
    // arrived earlier has had its turn. XM_OK, or a base-layer code when the
    // folder cannot be used. `admitted` runs once the slot is held and before
    // the next process in line is let go, so what it records follows the
    // order of arrival.
    int enter(const std::function<void()>& admitted = {});
    // Frees the slot (also done by the destructor and by the process's end).
    void leave();

    uint64_t ticket() const { return m_ticket; }
    int slot() const { return m_slot; }

    // $XDG_RUNTIME_DIR/TalomaScan/ocr-queue/ when the runtime folder exists,
    // otherwise <temporary folder>/TalomaScan-<uid>/ocr-queue/.
    static std::string defaultFolder();
    // $TALOMA_OCR_SLOTS when it holds a number from 1, otherwise the number of
    // cores this process may run on.
    static int defaultSlots();

private:
    int takeTicket();
    // Waits for the next older live ticket to go (true), or finds none (false).
    bool waitForOlder();
    bool tryTakeSlot();
    void dropTicket();

    std::string m_folder;
    int m_slots;
    uint64_t m_ticket = 0;
    int m_ticketFd = -1;
    int m_slotFd = -1;
    int m_slot = -1;
};

#endif

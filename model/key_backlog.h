// The keys a host has for the BIOS queue while the queue is full: a bounded
// backlog. Past its limit the oldest key goes, so the last key pressed is
// always the one the program reads last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "model/machine.h"

namespace model {

class KeyBacklog {
public:
    static constexpr std::size_t Limit = 4096;

    void Add(std::uint16_t keyCode) {
        if (keys_.size() >= Limit) keys_.pop_front();
        keys_.push_back(keyCode);
    }
    void Clear() { keys_.clear(); }
    bool Empty() const { return keys_.empty(); }
    std::size_t Size() const { return keys_.size(); }

    // Queues as many keys as the BIOS queue takes, in order; true when any went.
    bool MoveToQueue(Machine& machine) {
        bool moved = false;
        while (!keys_.empty() && machine.QueueKey(keys_.front())) {
            keys_.pop_front();
            moved = true;
        }
        return moved;
    }

private:
    std::deque<std::uint16_t> keys_;
};

}  // namespace model

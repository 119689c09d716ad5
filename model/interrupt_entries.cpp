/*
 * Gives each distinct host function a far address and finds the function again from that address.
 * The address follows from the function's place in a list that only grows, so it stays good once
 * handed out. Both directions take the same lock.
 */
#include "model/interrupt_entries.h"

#include <mutex>
#include <vector>

namespace model {

namespace {

constexpr std::uint16_t EntrySegment = 0xF000;
constexpr std::uint16_t FirstEntry = 0xE000;
constexpr std::uint16_t EntrySize = 4;

std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}

std::vector<void (*)()>& Registry() {
    static std::vector<void (*)()> services;
    return services;
}

}  // namespace

pc::FarPointer RegisterService(void (*service)()) {
    std::lock_guard<std::mutex> guard(RegistryLock());
    auto& services = Registry();
    std::size_t index = 0;
    while (index < services.size() && services[index] != service) ++index;
    if (index == services.size()) services.push_back(service);
    // The third distinct service has index 2 and gets F000:E008; registering it again finds the
    // same index.
    return {EntrySegment, static_cast<std::uint16_t>(FirstEntry + EntrySize * index)};
}

void (*RegisteredService(pc::FarPointer address))() {
    if (address.segment != EntrySegment || address.offset < FirstEntry) return nullptr;
    const std::size_t slot = address.offset - FirstEntry;
    // F000:E005 lies inside an entry, so it names no service.
    if (slot % EntrySize != 0) return nullptr;
    std::lock_guard<std::mutex> guard(RegistryLock());
    const auto& services = Registry();
    return slot / EntrySize < services.size() ? services[slot / EntrySize] : nullptr;
}

}  // namespace model

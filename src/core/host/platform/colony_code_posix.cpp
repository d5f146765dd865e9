#include "core/host/colony_code.h"

#include <dlfcn.h>
#include <link.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace formicor {

namespace {

// A library has one executable segment or a few: room for far more colonies
// than the twelve slots hold.
constexpr size_t kRangeCount = 128;

// One executable segment of a recorded library. The version is odd while
// the range is being changed, so that a reader in a signal handler never
// takes a half-written range for a real one.
struct CodeRange {
    std::atomic<uint32_t> version{0};
    std::atomic<uintptr_t> begin{0};
    std::atomic<uintptr_t> end{0};
    LibraryHandle owner = nullptr; // used under writerMutex only
};
static_assert(std::atomic<uint32_t>::is_always_lock_free);
static_assert(std::atomic<uintptr_t>::is_always_lock_free);

std::array<CodeRange, kRangeCount> ranges;
std::mutex writerMutex;

void Write(CodeRange &range, uintptr_t begin, uintptr_t end, LibraryHandle owner) {
    range.version.fetch_add(1);
    range.begin.store(begin);
    range.end.store(end);
    range.version.fetch_add(1);
    range.owner = owner;
}

struct Segment {
    uintptr_t begin;
    uintptr_t end;
};

// The loaded object to look for, and its executable segments once found.
struct SegmentSearch {
    uintptr_t base;
    const char *name;
    std::vector<Segment> segments;
};

int CollectSegments(dl_phdr_info *info, size_t, void *data) {
    auto *search = static_cast<SegmentSearch *>(data);
    if (info->dlpi_addr != search->base || info->dlpi_name == nullptr ||
        std::strcmp(info->dlpi_name, search->name) != 0) {
        return 0;
    }
    for (ElfW(Half) k = 0; k < info->dlpi_phnum; ++k) {
        const ElfW(Phdr) &header = info->dlpi_phdr[k];
        if (header.p_type == PT_LOAD && (header.p_flags & PF_X) != 0) {
            const uintptr_t begin = info->dlpi_addr + header.p_vaddr;
            search->segments.push_back({begin, begin + header.p_memsz});
        }
    }
    return 1;
}

} // namespace

bool RecordColonyCode(LibraryHandle library, std::string &error) {
    link_map *map = nullptr;
    if (dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr) {
        error = "the loader does not tell where the library lies";
        return false;
    }
    SegmentSearch search{map->l_addr, map->l_name, {}};
    dl_iterate_phdr(CollectSegments, &search);
    if (search.segments.empty()) {
        error = "the library has no code the loader knows of";
        return false;
    }
    const std::lock_guard lock(writerMutex);
    std::vector<CodeRange *> unused;
    for (CodeRange &range : ranges) {
        if (range.owner == nullptr) {
            unused.push_back(&range);
        }
    }
    if (unused.size() < search.segments.size()) {
        error = "too many colony libraries are loaded at once";
        return false;
    }
    for (size_t k = 0; k < search.segments.size(); ++k) {
        Write(*unused[k], search.segments[k].begin, search.segments[k].end, library);
    }
    return true;
}

void ForgetColonyCode(LibraryHandle library) {
    const std::lock_guard lock(writerMutex);
    for (CodeRange &range : ranges) {
        if (range.owner == library) {
            Write(range, 0, 0, nullptr);
        }
    }
}

bool IsColonyCode(const void *address) {
    const auto at = reinterpret_cast<uintptr_t>(address);
    for (const CodeRange &range : ranges) {
        const uint32_t version = range.version.load();
        const uintptr_t begin = range.begin.load();
        const uintptr_t end = range.end.load();
        if ((version & 1U) == 0 && range.version.load() == version && begin <= at && at < end) {
            return true;
        }
    }
    return false;
}

} // namespace formicor

/*
 * Steps from one scheduled file with soft page breaks to the next, in either direction. Start and
 * Continue build a flat list of the files and leave the search to StepFrom, which names a file and
 * line or gives the end message. The walking flag is set by Start and dropped when the search runs
 * out, when End is called, or when State finds no breaks left.
 */
#include "overview/SoftPageWalk.h"

#include "engine/PaginationContext.h"
#include "engine/ZSourceFile.h"
#include "overview/ZSchedule.h"

namespace marlinde {

SoftPageWalk::SoftPageWalk(const ZSchedule& schedule, const PaginationContext& pagination)
    : schedule_(schedule), pagination_(pagination) {}

long SoftPageWalk::total() const {
    return pagination_.softPageBreaks;
}

int SoftPageWalk::StateOf(bool reportSoft, bool walking, long total) {
    if (!reportSoft)
        return kOff;
    if (walking)
        return kWalking;
    return total != 0 ? kAvailable : kOff;
}

int SoftPageWalk::State(bool reportSoft) {
    // This must come before StateOf, which tests the walking flag ahead of the total and would
    // still report a walk.
    if (total() == 0)
        walking_ = false;
    return StateOf(reportSoft, walking_, total());
}

// The list is rebuilt for every step, so it follows changes to the schedule; the pointers are
// borrowed from it.
std::vector<ZScheduledFile*> SoftPageWalk::Files() const {
    std::vector<ZScheduledFile*> files;
    files.reserve(schedule_.FileCount());
    for (const auto& directory : schedule_.Directories())
        for (const auto& file : directory->files)
            files.push_back(file.get());
    return files;
}

SoftPageWalk::Step SoftPageWalk::Start() {
    if (total() == 0)
        return {};
    walking_ = true;
    return StepFrom(Files(), 0, Direction::kForward);
}

SoftPageWalk::Step SoftPageWalk::Continue(const ZSourceFile& from, Direction direction) {
    if (total() == 0)
        return {};
    const std::vector<ZScheduledFile*> files = Files();
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i]->source.get() != &from)
            continue;
        // From index 2, forward starts at 3, while backward passes 2 and looks at index 1 first.
        if (direction == Direction::kForward)
            return StepFrom(files, i + 1, direction);
        // Backward: `next` counts down from one past the file before it.
        return StepFrom(files, i, direction);
    }
    return {}; // not a scheduled file: there is nowhere to go from it
}

SoftPageWalk::Step SoftPageWalk::StepFrom(const std::vector<ZScheduledFile*>& files,
                                          std::size_t next, Direction direction) {
    const bool forward = direction == Direction::kForward;
    // Backward reads k - 1 and stops at 0, so the unsigned index never wraps.
    for (std::size_t k = next; forward ? k < files.size() : k > 0; forward ? ++k : --k) {
        ZScheduledFile* file = files[forward ? k : k - 1];
        ZSourceFile* source = file->source.get();
        if (source == nullptr || source->SoftPageBreaks() <= 0)
            continue;
        const std::uint32_t line =
            forward ? source->NextSoftPage(0) : source->PreviousSoftPage(source->LastDisplayLine());
        if (line == 0)
            continue; // counted, but not where a page can start: nothing to show
        return {file, line, 0};
    }
    walking_ = false;
    return {nullptr, 0, Id(forward ? MessageId::SoftPageListEnd : MessageId::SoftPageListStart)};
}

} // namespace marlinde

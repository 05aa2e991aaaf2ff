/*
 * Answers both queries through one lookup, which first empties the map if a setting differs from
 * its stored copy, then finds or builds the entry for the name's extension. An entry holds either
 * a finished record or just the fact that a question is needed. In the second case ForFile builds
 * the record afresh on each call, as it does for names the lookup turns away.
 */
#include "app/AttributeCache.h"

#include "app/FileSettings.h"
#include "app/Profile.h"

namespace marlinde {

void AttributeCache::Follow(const FileSettings& settings) {
    const std::uint64_t generation = settings.profile().Generation();
    if (valid_ && generation == generation_ && settings.lineWidth() == lineWidth_ &&
        settings.linesPerPage() == linesPerPage_ && settings.CurrentTabSetting() == tab_ &&
        settings.commenting() == commenting_ && settings.highlighting() == highlighting_ &&
        settings.useWordWrap() == wordWrap_ && settings.standardList() == standardList_)
        return;
    byExtension_.clear();
    valid_ = true;
    generation_ = generation;
    lineWidth_ = settings.lineWidth();
    linesPerPage_ = settings.linesPerPage();
    tab_ = settings.CurrentTabSetting();
    commenting_ = settings.commenting();
    highlighting_ = settings.highlighting();
    wordWrap_ = settings.useWordWrap();
    standardList_ = settings.standardList();
}

const AttributeCache::Kept* AttributeCache::Find(FileSettings& settings,
                                                 std::string_view fileName) {
    // The record depends on the name only through its extension, except
    // for an extension query ("?" first), which always asks.
    const std::string_view base = fileName.substr(fileName.rfind('/') + 1);
    // Without a slash, npos + 1 wraps to 0 and the whole name is the base; "src/" leaves an empty
    // base, which is not kept.
    if (base.empty() || base.front() == '?')
        return nullptr;
    // Must come before the search, since clearing the map would leave a pointer already found
    // dangling.
    Follow(settings);
    std::string extension = ExtensionAttributes::AttributeExtension(fileName);
    auto found = byExtension_.find(extension);
    if (found != byExtension_.end())
        return &found->second;
    Kept kept;
    kept.asks = ExtensionAttributes::AsksCategory(settings, fileName);
    if (!kept.asks) {
        // Builds without a question, so the settings go unchanged.
        kept.record.InitForFile(settings, fileName);
    }
    // Elements of an unordered_map stay put on a rehash, so this pointer holds until Follow next
    // clears the map.
    return &byExtension_.emplace(std::move(extension), kept).first->second;
}

bool AttributeCache::AsksCategory(FileSettings& settings, std::string_view fileName) {
    const Kept* kept = Find(settings, fileName);
    return kept ? kept->asks : ExtensionAttributes::AsksCategory(settings, fileName);
}

ExtensionAttributes AttributeCache::ForFile(FileSettings& settings, std::string_view fileName) {
    // An entry that asks carries a blank record, which must not be handed out.
    if (const Kept* kept = Find(settings, fileName); kept && !kept->asks)
        return kept->record;
    ExtensionAttributes record;
    record.InitForFile(settings, fileName);
    return record;
}

} // namespace marlinde

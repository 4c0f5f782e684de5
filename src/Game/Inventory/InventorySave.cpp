// The inventory's record in a save game: the page view's "from", the carried items and the
// collected books with their pages.

#include "Game/Inventory/Inventory.h"
#include "Include/common/XmlSer.h"

#include <iterator>
#include <unordered_map>
#include <unordered_set>

namespace {

// Keeps the first of each name, in order; answers how many were left out. A hash set keeps
// this linear: a save may list one name tens of thousands of times.
std::size_t KeepFirst(std::vector<std::string>& names) {
    std::unordered_set<std::string> seen;
    std::vector<std::string> kept;
    for (std::string& name : names) {
        if (seen.insert(name).second) {
            kept.push_back(std::move(name));
        }
    }
    const std::size_t repeats = names.size() - kept.size();
    names = std::move(kept);
    return repeats;
}

} // namespace

void Inventory::SaveXml(xs::OArchive& archive) {
    archive& xs::nvp("from", from_) & xs::nvp("item", carried_);
    archive.AddChild("library");
    SaveLibrary(archive);
    archive.Close();
}

void Inventory::LoadXml(xs::IArchive& archive) {
    repeats_ = Repeats{};
    archive& xs::nvp("from", from_) & xs::nvp("item", carried_);
    repeats_.items = KeepFirst(carried_);
    if (!archive.OpenChild("library")) {
        throw xs::exception();
    }
    LoadLibrary(archive);
    archive.Close();
}

void Inventory::SaveLibrary(xs::OArchive& archive) {
    for (CollectedBook& book : collected_) {
        archive.AddChild("book");
        SaveBook(archive, book);
        archive.Close();
    }
}

void Inventory::LoadLibrary(xs::IArchive& archive) {
    collected_.clear();
    if (!archive.OpenChild("book")) {
        return;
    }
    std::unordered_map<std::string, std::size_t> first; // a book's place in collected_
    do {
        CollectedBook book;
        LoadBook(archive, book);
        const auto [at, added] = first.try_emplace(book.name, collected_.size());
        if (added) {
            collected_.push_back(std::move(book));
        } else {
            ++repeats_.books;
            std::vector<std::string>& pages = collected_[at->second].pages;
            pages.insert(pages.end(), std::make_move_iterator(book.pages.begin()),
                         std::make_move_iterator(book.pages.end()));
        }
    } while (archive.NextSibling());
    archive.Close();
    for (CollectedBook& book : collected_) {
        repeats_.pages += KeepFirst(book.pages);
    }
}

void Inventory::SaveBook(xs::OArchive& archive, CollectedBook& book) {
    archive& xs::nvp("name", book.name) & xs::nvp("page", book.pages);
}

void Inventory::LoadBook(xs::IArchive& archive, CollectedBook& book) {
    archive& xs::nvp("name", book.name) & xs::nvp("page", book.pages);
}

// The library of the inventory: books of page states, collected page by page and read
// through the map's page states; and the hints files of both bars.

#include "Core/Log.h"
#include "FileSystem/Locator.h"
#include "Game/Definition/XmlNumber.h"
#include "Game/Game.h"
#include "Game/Inventory/Hints.h"
#include "Game/Inventory/Inventory.h"
#include "Script/Where.h"
#include "States/Base.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// A repeated book name reuses its record: the index is overwritten, and pages and events
// accumulate. PageToBook keeps the last book naming a page. Example: if books A and B both list
// "p1", BookOfPage("p1") answers B, although A's page list still holds "p1".
void Inventory::LoadBooks(const XmlDom::Element& library) {
    const XmlDom::Selection books = XmlDom::SelectNodes(library, "book");
    for (int i = 0; i < books.Length(); ++i) {
        const XmlDom::Element element = XmlDom::Item(books, i);
        const std::string name = XmlDom::RequiredAttr(element, "name");
        Book& book = books_[name];
        book.index = XmlNumber::RequiredInt(element, "index");
        const XmlDom::Selection pages = XmlDom::SelectNodes(element, "page");
        for (int p = 0; p < pages.Length(); ++p) {
            const std::string page = XmlDom::RequiredAttr(XmlDom::Item(pages, p), "name");
            book.pages.push_back(page);
            PageToBook[page] = name;
        }
        const XmlDom::Selection events = XmlDom::SelectNodes(element, "event");
        for (int e = 0; e < events.Length(); ++e) {
            const XmlDom::Element event = XmlDom::Item(events, e);
            book.events[XmlDom::RequiredAttr(event, "name")] = XmlDom::Text(event);
        }
    }
}

void Inventory::LoadHints(const XmlDom::Element& element) {
    // With no "hints" attribute the empty default returns at once and hints_ is untouched.
    const std::string file = XmlDom::Attr(element, "hints", "");
    if (file.empty()) {
        return;
    }
    Hints::Reader reader;
    // The file is fed to the reader piece by piece. If the file cannot be read, the warning is
    // logged and nothing reaches hints_.
    if (!Locator::Instance().ReadPieces(
            file, [&reader](std::string_view piece) { reader.Feed(piece); })) {
        LogFormat("WARNING: Cannot open hints file '%1%'", file);
        return;
    }
    std::vector<std::string> unusable;
    // The reader hands its entries to hints_ and returns the keys it refused in unusable, one
    // warning each.
    reader.Finish(hints_, unusable);
    for (const std::string& key : unusable) {
        LogFormat("WARNING: Hints file '%1%': '%2%' cannot be the name of an item or a book", file,
                  LogValue(key));
    }
    // A nonzero cut count gets a single warning carrying the reader's note.
    if (reader.Cut().count != 0) {
        LogFormat("WARNING: Hints file '%1%', %2%", file, reader.Cut().Note());
    }
}

std::string Inventory::BookOfPage(const std::string& page) const {
    const auto found = PageToBook.find(page);
    if (found == PageToBook.end()) {
        LogWrite("Cannot find page in PTB table");
        return "";
    }
    return found->second;
}

void Inventory::FireBookEvent(const std::string& book, const std::string& event) {
    // operator[] inserts an empty Book for an unknown name, so an unknown book simply finds no
    // event, and books_ gains an entry.
    const Book& record = books_[book];
    const auto found = record.events.find(event);
    if (found != record.events.end() && !found->second.empty()) {
        const std::string script = found->second;
        // The scope labels whatever the script raises with the book and the event names.
        const Where::Scope place(Where::kEvent,
                                 Where::Named("book", book) + ", " + Where::Named("event", event));
        game().lua_.Execute(script);
    }
}

// Finding the record is a linear search by name. A missing one is appended with no pages, so even
// a lookup such as TurnPage's adds the book to the collected list.
Inventory::CollectedBook& Inventory::CollectedRecord(const std::string& book) {
    const auto found =
        std::find_if(collected_.begin(), collected_.end(),
                     [&](const CollectedBook& record) { return record.name == book; });
    if (found != collected_.end()) {
        return *found;
    }
    collected_.push_back(CollectedBook{book, {}});
    return collected_.back();
}

void Inventory::LibPut(std::string page) {
    const std::string book = BookOfPage(page);
    if (book.empty()) {
        return;
    }
    std::vector<std::string>& pages = CollectedRecord(book).pages;
    // A page is kept once, in the order first collected. Example: LibPut "a", "c", "a" leaves [a,
    // c].
    if (std::find(pages.begin(), pages.end(), page) == pages.end()) {
        pages.push_back(page);
    }
}

void Inventory::OpenBook(std::string book) {
    const auto found =
        std::find_if(collected_.begin(), collected_.end(),
                     [&](const CollectedBook& record) { return record.name == book; });
    if (found == collected_.end()) {
        LogWrite("Specified book is not read yet!");
        return;
    }
    if (found->pages.empty()) {
        LogWrite("Book has no pages read!");
        return;
    }
    // A copy: the "enter" event may change the collected pages.
    OpenPage(std::string(found->pages.front()));
}

// The "enter" event fires before from_ is captured and before the switch. from_ is only set while
// empty, so moving from page to page keeps the state the view was first opened from.
void Inventory::OpenPage(std::string page) {
    const std::string book = BookOfPage(page);
    if (book.empty()) {
        return;
    }
    FireBookEvent(book, "enter");
    if (from_.empty()) {
        const std::shared_ptr<State::Base> current = game().map_.CurrentState();
        from_ = current ? current->Name() : "";
    }
    game().map_.SetState(page);
}

void Inventory::NextPage() {
    TurnPage(1);
}

void Inventory::PrevPage() {
    TurnPage(-1);
}

// The walk follows the book's definition order and skips pages not collected. Example: pages [p1,
// p2, p3, p4] with collected [p3, p1]: from p1, +1 skips p2 and lands on p3; from p1, -1 finds
// nothing and exits.
void Inventory::TurnPage(int step) {
    const std::shared_ptr<State::Base> current = game().map_.CurrentState();
    const std::string page = current ? current->Name() : "";
    const std::string book = BookOfPage(page);
    if (book.empty()) {
        return;
    }
    const std::vector<std::string>& pages = books_[book].pages;
    const auto at = std::find(pages.begin(), pages.end(), page);
    if (at == pages.end()) {
        LogWrite("Page not found in a book");
        return;
    }
    const std::vector<std::string> collected = CollectedRecord(book).pages;
    const auto isCollected = [&](const std::string& name) {
        return std::find(collected.begin(), collected.end(), name) != collected.end();
    };
    std::string target;
    if (step > 0) {
        const auto next = std::find_if(at + 1, pages.end(), isCollected);
        target = next == pages.end() ? "" : *next;
    } else {
        // The reverse iterator built from `at` starts at the element just before `at`.
        const auto previous =
            std::find_if(std::make_reverse_iterator(at), pages.rend(), isCollected);
        target = previous == pages.rend() ? "" : *previous;
    }
    if (target.empty()) {
        ExitPage(page);
        return;
    }
    // The "page" event fires only when a target exists; at either end ExitPage fires "exit"
    // instead.
    FireBookEvent(book, "page");
    game().map_.SetState(target);
}

void Inventory::ExitPage(std::string page) {
    const std::string book = BookOfPage(page);
    if (book.empty()) {
        return;
    }
    FireBookEvent(book, "exit");
    // from_ is cleared after the switch, so the next OpenPage records its origin afresh.
    game().map_.SetState(from_);
    from_.clear();
}

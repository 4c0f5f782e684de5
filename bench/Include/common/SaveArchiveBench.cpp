// A save game's inventory record of about a million elements (carried items, books and their
// pages) written through the XML archive, against reading the same document back into the
// record. Each round reads, then writes; the counters give the mean time of each and the
// median of their ratio, so a busy machine weighs on both alike. The first round also checks
// that the written bytes are the document that was read.
#include "Game/Inventory/Inventory.h"
#include "Game/Save/SaveCheck.h"
#include "Include/common/XmlSer.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>
#include <wx/init.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kPagesPerBook = 500;

// The document as the archive lays it out, `elements` elements in all: about half of them
// carried items in one run, the rest books of 500 pages.
std::string Document(std::size_t elements) {
    const std::size_t books = elements / 2 / (kPagesPerBook + 1);
    const std::size_t items = elements - 3 - books * (kPagesPerBook + 1);
    std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<game>\n  <inventory from=\"\">\n";
    for (std::size_t i = 0; i < items; ++i) {
        text += "    <item>item" + std::to_string(i) + "</item>\n";
    }
    text += books == 0 ? "    <library/>\n" : "    <library>\n";
    for (std::size_t b = 0; b < books; ++b) {
        const std::string book = "book" + std::to_string(b);
        text += "      <book name=\"" + book + "\">\n";
        for (std::size_t p = 0; p < kPagesPerBook; ++p) {
            text += "        <page>" + book + "_page" + std::to_string(p) + "</page>\n";
        }
        text += "      </book>\n";
    }
    if (books != 0) {
        text += "    </library>\n";
    }
    return text + "  </inventory>\n</game>\n";
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void BM_WriteVsRead(benchmark::State& state) {
    const wxInitializer library;
    const std::string document = Document(static_cast<std::size_t>(state.range(0)));
    const auto since = [](Clock::time_point from) {
        return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
    };
    double read = 0.0;
    double write = 0.0;
    std::vector<double> ratios;
    std::string written;
    for (auto _ : state) {
        Inventory inventory;
        Clock::time_point start = Clock::now();
        xs::IArchive reader(document);
        if (!reader.OpenChild("game")) {
            state.SkipWithError(reader.Error().c_str());
            break;
        }
        reader& xs::nvp("inventory", inventory);
        const double r = since(start);
        start = Clock::now();
        const bool made = SaveCheck::WriteDocument(
            "game", [&](xs::OArchive& archive) { archive& xs::nvp("inventory", inventory); },
            written);
        const double w = since(start);
        if (!made || (ratios.empty() && written != document)) {
            state.SkipWithError("the written document differs from the one read");
            break;
        }
        read += r;
        write += w;
        ratios.push_back(w / r);
    }
    const double rounds = static_cast<double>(std::max<std::size_t>(ratios.size(), 1));
    state.counters["read_ms"] = read / rounds;
    state.counters["write_ms"] = write / rounds;
    state.counters["write_vs_read"] = Median(ratios);
    state.counters["bytes"] = static_cast<double>(document.size());
}

} // namespace

BENCHMARK(BM_WriteVsRead)
    ->Arg(40'000)
    ->Arg(1'000'000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

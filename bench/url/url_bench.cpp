// URLs beside QUrl. What should hold: 100,000 URLs are taken apart, and their parts read, in less
// than QUrl's time, whether or not the scheme is looked up in the file system of a process.
#include <core/files/SchemeBase.h>
#include <core/files/URLEncoder.h>
#include <core/runtime/Process.h>
#include <core/text/Converter.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#ifdef ORBCORE_PEER_QT
#include <QUrl>
#endif

namespace {

constexpr int kCount = 100'000;

// Names as they come: local files, shares, and hosts with a user, a port and a query.
std::u16string nth_url(int i) {
    static constexpr const char16_t* kForms[] = {
        u"file:///srv/reports/2024/", u"file:////server/share/accounts/",
        u"file://user:secret@host.example:8080/a/./b/../c/", u"file:///usr/lib/base/../data/"};
    std::u16string text = kForms[i % 4];
    for (const char digit : std::to_string(i)) text += static_cast<char16_t>(digit);
    return text + u"/invoice.txt" + (i % 4 == 2 ? u"?view=all" : u"");
}

template <class Text> std::vector<Text> urls(Text (*make)(const std::u16string&)) {
    std::vector<Text> all;
    for (int i = 0; i != kCount; ++i) all.push_back(make(nth_url(i)));
    return all;
}

const std::vector<stdx::ustring>& our_texts() {
    static const auto texts = urls<stdx::ustring>(
        [](const std::u16string& text) { return stdx::ustring(std::u16string_view(text)); });
    return texts;
}

void enter_process() {
    [[maybe_unused]] static core::Process& host = *[] {
        auto* const made = new core::Process;
        made->construct(nullptr);
        made->init(nullptr);
        return made;
    }();
}

template <class Texts, class Job> void run(benchmark::State& state, const Texts& texts, Job job) {
    for (auto _ : state)
        for (const auto& text : texts) job(text);
    state.SetItemsProcessed(kCount * static_cast<std::int64_t>(state.iterations()));
}

void parse(benchmark::State& state) {
    enter_process();
    run(state, our_texts(), [](const stdx::ustring& text) {
        const core::URL url(text, false);
        benchmark::DoNotOptimize(url.partView(8, 1).size() + url.partView(12, 5).size());
    });
}
BENCHMARK(parse)->Name("parse/orbcore/100000")->Unit(benchmark::kMillisecond);

void parse_by_rules(benchmark::State& state) {
    const core::SchemeBaseUrlParser scheme(u"file");
    run(state, our_texts(), [&](const stdx::ustring& text) {
        const core::URL url = scheme.IScheme_parseURL(text, false);
        benchmark::DoNotOptimize(url.partView(8, 1).size() + url.partView(12, 5).size());
    });
}
BENCHMARK(parse_by_rules)->Name("parse_alone/orbcore/100000")->Unit(benchmark::kMillisecond);

void normalize(benchmark::State& state) {
    enter_process();
    run(state, our_texts(), [](const stdx::ustring& text) {
        benchmark::DoNotOptimize(core::URL(text, false).normalize());
    });
}
BENCHMARK(normalize)->Name("normalize/orbcore/100000")->Unit(benchmark::kMillisecond);

void combine(benchmark::State& state) {
    enter_process();
    const core::URL reference(u"../june/list.txt?all", false);
    run(state, our_texts(), [&](const stdx::ustring& text) {
        benchmark::DoNotOptimize(core::URL(text, false).implementCombine(reference, false));
    });
}
BENCHMARK(combine)->Name("combine/orbcore/100000")->Unit(benchmark::kMillisecond);

void encode(benchmark::State& state) {
    const stdx::ustring text = u"счёт №12 за июнь 2024 года.txt";
    for (auto _ : state)
        benchmark::DoNotOptimize(core::URLEncoder::encode(text, core::Converter::utf8()));
}
BENCHMARK(encode)->Name("encode/orbcore/30");

#ifdef ORBCORE_PEER_QT

const std::vector<QString>& qt_texts() {
    static const auto texts =
        urls<QString>([](const std::u16string& text) { return QString::fromStdU16String(text); });
    return texts;
}

void qt_parse(benchmark::State& state) {
    run(state, qt_texts(), [](const QString& text) {
        const QUrl url(text);
        benchmark::DoNotOptimize(url.host().size() + url.path().size());
    });
}
BENCHMARK(qt_parse)->Name("parse/Qt/100000")->Unit(benchmark::kMillisecond);

void qt_normalize(benchmark::State& state) {
    run(state, qt_texts(), [](const QString& text) {
        const QUrl url(text);
        benchmark::DoNotOptimize(
            url.adjusted(QUrl::NormalizePathSegments | QUrl::StripTrailingSlash).isEmpty());
    });
}
BENCHMARK(qt_normalize)->Name("normalize/Qt/100000")->Unit(benchmark::kMillisecond);

void qt_combine(benchmark::State& state) {
    const QUrl reference(QStringLiteral("../june/list.txt?all"));
    run(state, qt_texts(), [&](const QString& text) {
        benchmark::DoNotOptimize(QUrl(text).resolved(reference).isEmpty());
    });
}
BENCHMARK(qt_combine)->Name("combine/Qt/100000")->Unit(benchmark::kMillisecond);

void qt_encode(benchmark::State& state) {
    const QString text = QString::fromUtf16(u"счёт №12 за июнь 2024 года.txt");
    for (auto _ : state) benchmark::DoNotOptimize(QUrl::toPercentEncoding(text));
}
BENCHMARK(qt_encode)->Name("encode/Qt/30");

#endif

} // namespace

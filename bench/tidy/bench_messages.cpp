// The message list with its filter: 10,000 entries going in (as a run with
// show-errors: 100000 on a bad page lists them) with the filter showing all or
// errors only, beside the bare list without a filter; and switching the filter
// over them.
//   build/bench/tidy/bench_messages
#include "tidy/MessageFilterBar.h"
#include "tidy/MessageList.h"

#include <QApplication>
#include <QComboBox>

#include <benchmark/benchmark.h>

namespace {

constexpr int Entries = 10000;

mf::TidyMessageList entries()
{
    mf::TidyMessageList list;
    for (int i = 1; i <= Entries; ++i)
        list.append({QStringLiteral("line %1 column 1 - %2: something about <p>").arg(i).arg(i % 2 ? "Warning" : "Error"),
                     i % 2 ? mf::mkWarning : mf::mkError, QStringLiteral("SOME_ID")});
    return list;
}

// range(0): 0 no filter, 1 the filter showing all, 2 the filter showing errors only.
void BM_ListAppend(benchmark::State &state)
{
    const mf::TidyMessageList list = entries();
    mf::MessageList view;
    std::unique_ptr<mf::MessageFilterBar> filter;
    if (state.range(0) > 0) {
        filter = std::make_unique<mf::MessageFilterBar>(&view);
        filter->setShow(state.range(0) == 2 ? mf::MessageFilter::Show::Errors : mf::MessageFilter::Show::All);
    }
    view.resize(600, 200);
    view.show();
    for (auto _ : state) {
        view.messages()->clear();
        view.messages()->append(list);
        QApplication::processEvents(); // the list lays out and paints
    }
}
BENCHMARK(BM_ListAppend)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_SwitchFilter(benchmark::State &state)
{
    mf::MessageList view;
    mf::MessageFilterBar filter(&view);
    view.messages()->append(entries());
    view.resize(600, 200);
    view.show();
    QApplication::processEvents();
    bool errors = false;
    for (auto _ : state) {
        errors = !errors;
        filter.setShow(errors ? mf::MessageFilter::Show::Errors : mf::MessageFilter::Show::All);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SwitchFilter)->Unit(benchmark::kMillisecond);

} // namespace

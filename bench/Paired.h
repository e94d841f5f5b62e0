#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

// Code measured against its anchor in the same run: the two alternate, so that drift and noise
// hit both alike, and each side's median is kept.
namespace bench {

inline double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Seconds of one call of `work`.
template <class Work> double seconds(Work&& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

struct Paired {
    double subject = 0; // median seconds of the measured code
    double anchor = 0;  // median seconds of its anchor
    double ratio() const { return subject / anchor; }
};

// `pairs` alternated runs of each; `subject` and `anchor` return the seconds of one run.
template <class Subject, class Anchor> Paired paired(int pairs, Subject&& subject, Anchor&& anchor)
{
    std::vector<double> subjects, anchors;
    for (int i = 0; i < pairs; ++i) {
        subjects.push_back(subject());
        anchors.push_back(anchor());
    }
    return {median(subjects), median(anchors)};
}

} // namespace bench

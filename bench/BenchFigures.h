#pragma once

// The figures of a benchmark that repeats its measurement: every repetition
// adds its values, and the printed line of each figure is the median of its
// repetitions. On a shared machine one run of a few seconds catches whatever
// else happened to run then; the median of several, taken in turns with the
// baseline, is what one run of the program can stand for.
//
// The ratio is the median of the per-repetition ratios, not the ratio of the
// medians: a repetition runs the client's side and the baseline back to back,
// so a change in the machine's load falls on both halves of its pair alike and
// cancels in their ratio, while the medians of the two sides may come from
// different moments (a quiet client median over a busy baseline one).

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

class BenchFigures
{
public:
    // Odd, so that the median is one of the measured values.
    static constexpr int kRepetitions = 9;

    // The number of repetitions: the program's first argument when given (1
    // for a profiler run), else kRepetitions.
    static int repetitions(int argc, char **argv)
    {
        const int given = argc > 1 ? QByteArray(argv[1]).toInt() : 0;
        return given > 0 ? given : kRepetitions;
    }

    // Runs the client's side and the baseline repetitions times, each
    // repetition the pair back to back, the first of the pair taking turns
    // so that neither side always runs on what the other left behind. The
    // baseline goes first in the first repetition unless clientFirst.
    template <typename Client, typename Baseline>
    static void inTurns(int repetitions, Client client, Baseline baseline, bool clientFirst = false)
    {
        for (int i = 0; i < repetitions; ++i) {
            if ((i % 2 == 0) != clientFirst) {
                baseline(i);
                client(i);
            } else {
                client(i);
                baseline(i);
            }
        }
    }

    // decimals: how the median is printed (0 for whole milliseconds).
    void add(const char *name, double value, const char *unit, int decimals = 0)
    {
        for (Figure &figure : m_figures) {
            if (figure.name == name) {
                figure.values.push_back(value);
                return;
            }
        }
        m_figures.push_back(Figure{name, unit, decimals, {value}});
    }

    // One repetition's ratio of the client's figure to the baseline's.
    void addRatio(double client, double baseline)
    {
        add("ratio", baseline > 0 ? client / baseline : 0.0, "", 2);
    }

    double median(const char *name) const
    {
        for (const Figure &figure : m_figures) {
            if (figure.name == name)
                return medianOf(figure.values);
        }
        return 0.0;
    }

    // One "name value unit" line per figure, in the order they were first
    // added; the ratio line is "ratio value".
    void print() const
    {
        for (const Figure &figure : m_figures) {
            if (figure.unit.empty())
                std::printf("%s %.*f\n", figure.name.c_str(), figure.decimals, medianOf(figure.values));
            else
                std::printf("%s %.*f %s\n", figure.name.c_str(), figure.decimals, medianOf(figure.values),
                            figure.unit.c_str());
        }
    }

    static double medianOf(std::vector<double> values)
    {
        if (values.empty())
            return 0.0;
        std::sort(values.begin(), values.end());
        const size_t middle = values.size() / 2;
        return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    }

private:
    struct Figure
    {
        std::string name;
        std::string unit;
        int decimals;
        std::vector<double> values;
    };
    std::vector<Figure> m_figures;
};

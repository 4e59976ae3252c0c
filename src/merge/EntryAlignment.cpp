/*
 * Pairs equal ids of two sequences in order, giving each base position its partner or -1.
 * alignEntries matches the common start and end directly and hands the rest to ShortestEdit. That
 * class searches forward for the fewest insertions and deletions, recording every step, then walks
 * back through the record to write the pairs.
 */
#include "merge/EntryAlignment.h"

#include <algorithm>

namespace {

// Step d records 2d + 1 positions, so steps 0 to 2000 hold 2001 * 2001, about 4 million.
constexpr qsizetype MostDifferences = 2000;

// Myers' greedy walk over the part that differs, keeping each step's furthest reach to walk back.
class ShortestEdit {
public:
    ShortestEdit(const int* base, qsizetype baseLength, const int* side, qsizetype sideLength)
        : m_base(base), m_side(side), m_baseLength(baseLength), m_sideLength(sideLength)
    {}

    // Fills partners[i] (offset by `baseStart`, `sideStart`); false when the walk gave up.
    bool match(std::vector<qsizetype>& partners, qsizetype baseStart, qsizetype sideStart)
    {
        if (!walk())
            return false;
        walkBack(partners, baseStart, sideStart);
        return true;
    }

private:
    qsizetype snake(qsizetype x, qsizetype y) const
    {
        while (x < m_baseLength && y < m_sideLength && m_base[x] == m_side[y])
            ++x, ++y;
        return x;
    }

    bool walk()
    {
        const qsizetype limit = std::min(m_baseLength + m_sideLength, MostDifferences);
        std::vector<qsizetype> reach(size_t(2 * limit + 3), 0);
        // Diagonal k is x - y and may be negative, so diagonal 0 sits mid-array. The spare slots
        // at the ends matter when limit is 0: step 0 still reads diagonal 1.
        const qsizetype offset = limit + 1;
        for (qsizetype d = 0; d <= limit; ++d) {
            for (qsizetype k = -d; k <= d; k += 2) {
                // Down takes an entry of side (y grows), otherwise a base entry is skipped (x
                // grows); the move that reaches further wins. Step d writes just the diagonals of
                // its own parity, so both neighbours still hold step d - 1.
                const bool down = k == -d || (k != d && reach[offset + k - 1] < reach[offset + k + 1]);
                const qsizetype x = down ? reach[offset + k + 1] : reach[offset + k - 1] + 1;
                reach[offset + k] = snake(x, x - k);
                if (reach[offset + k] >= m_baseLength && reach[offset + k] - k >= m_sideLength) {
                    m_trace.emplace_back(reach.begin() + offset - d, reach.begin() + offset + d + 1);
                    return true;
                }
            }
            m_trace.emplace_back(reach.begin() + offset - d, reach.begin() + offset + d + 1);
        }
        return false;
    }

    // m_trace[d][k + d] is the furthest x on diagonal k after d differences.
    void walkBack(std::vector<qsizetype>& partners, qsizetype baseStart, qsizetype sideStart) const
    {
        qsizetype x = m_baseLength;
        qsizetype y = m_sideLength;
        const auto followSnake = [&](qsizetype fromX, qsizetype fromY) {
            while (x > fromX && y > fromY) {
                --x, --y;
                partners[size_t(baseStart + x)] = sideStart + y;
            }
        };
        for (qsizetype d = qsizetype(m_trace.size()) - 1; d > 0; --d) {
            const std::vector<qsizetype>& before = m_trace[size_t(d - 1)];
            const auto reachOn = [&](qsizetype diagonal) { return before[size_t(diagonal + d - 1)]; };
            const qsizetype k = x - y;
            // The same test as in walk, on the reach saved for step d - 1, so it finds the move
            // that was really made. The matches after that move are written first, because the
            // path is read from its end.
            const bool down = k == -d || (k != d && reachOn(k - 1) < reachOn(k + 1));
            const qsizetype previousK = down ? k + 1 : k - 1;
            const qsizetype previousX = reachOn(previousK);
            const qsizetype afterEditX = down ? previousX : previousX + 1;
            followSnake(afterEditX, afterEditX - k);
            x = previousX;
            y = previousX - previousK;
        }
        followSnake(0, 0);
    }

    const int* m_base;
    const int* m_side;
    qsizetype m_baseLength;
    qsizetype m_sideLength;
    std::vector<std::vector<qsizetype>> m_trace;
};

} // namespace

std::vector<qsizetype> alignEntries(const std::vector<int>& base, const std::vector<int>& side)
{
    std::vector<qsizetype> partners(base.size(), -1);
    const qsizetype baseLength = qsizetype(base.size());
    const qsizetype sideLength = qsizetype(side.size());
    qsizetype head = 0;
    while (head < baseLength && head < sideLength && base[size_t(head)] == side[size_t(head)]) {
        partners[size_t(head)] = head;
        ++head;
    }
    qsizetype tail = 0;
    // Bounding by what the head left keeps an entry from pairing twice: base {1, 1} and side {1}
    // give {0, -1}.
    while (tail < baseLength - head && tail < sideLength - head
           && base[size_t(baseLength - 1 - tail)] == side[size_t(sideLength - 1 - tail)]) {
        partners[size_t(baseLength - 1 - tail)] = sideLength - 1 - tail;
        ++tail;
    }
    // If the search gives up, match writes nothing and the middle stays at -1. For base {1, 2, 3}
    // and side {1, 3}, head and tail leave just the 2, and the result is {0, -1, 1}.
    ShortestEdit(base.data() + head, baseLength - head - tail, side.data() + head, sideLength - head - tail)
        .match(partners, head, head);
    return partners;
}

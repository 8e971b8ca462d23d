// The largest layout a domain lays out. No real model comes near it, and a
// domain and a distribution laid out to it fit in memory (about 1 KB a node);
// values beyond it (a fixed count of 2^31 - 1, say) would otherwise run the
// layout and every equation walk for hours or out of memory. A layout beyond
// it lays out nothing more and its ExecuteAssignments gives
// kBeyondLayoutLimits; an equation walk that meets a loop beyond it stops with
// the same result.
#pragma once

namespace qx {

// Sections of a domain.
constexpr int kMaxSections = 10'000;
// Nodes of a domain; a domain has fewer elements than nodes.
constexpr int kMaxNodes = 2'000'000;

}  // namespace qx

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The table of plant values: the one list the CSV, the snapshot and the
// trends are made from.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "display/Graphics.h"
#include "model/Kretslopp.h"
#include "model/Malfunction.h"
#include "model/PlantCsv.h"
#include "model/PlantValues.h"
#include "model/Snapshot.h"
#include "model/Steg.h"

namespace {

// Holds the table to its users: the CSV header must match it word for word, a snapshot must name
// its values, and lookups by name must land on the right entry or on nothing. Setters and getters
// are then run against a live circuit, and a row read from that circuit must agree with the
// getters.
TEST(PlantValues, TheCsvHeaderIsTheTableInColumnOrder) {
    EXPECT_EQ(csv::header_line(),
              "step,N1.tryck,N2.tryck,N3.tryck,N4.tryck,N5.tryck,N6.tryck,N7.tryck,N8.tryck,"
              "V1.vpos,V1.flode,V1.gt,V2.vpos,V2.flode,V2.gt,V3.vpos,V3.flode,V3.gt,"
              "V4.vpos,V4.flode,V4.gt,V5.vpos,V5.flode,V5.gt,P1.speed,P1.flode,P1.gt,"
              "VX1.flode,F1.vpos,F1.flode,F1.autorens\n");
    const auto row = row_values();
    ASSERT_EQ(row.size(), kPlantColumnCount);
    for (std::size_t c = 0; c < row.size(); ++c) {
        // A column number is also the index in a row, so moving an entry without renumbering it
        // fails here.
        EXPECT_EQ(row[c]->column, static_cast<int>(c));
        EXPECT_EQ(find_column(row[c]->name), c);
    }
}

TEST(PlantValues, NamesAreUniqueAndEveryValueIsAStateField) {
    std::set<std::string_view> names;
    for (const PlantValue& value : plant_values()) {
        // insert() gives false in second for a name already in the set, which is how a duplicate
        // shows.
        EXPECT_TRUE(names.insert(value.name).second) << value.name;
        EXPECT_LE(value.min, value.max) << value.name;
    }
    EXPECT_EQ(names.size(), kValueCount);
    // Each is a line of a snapshot.
    NullGraphics canvas;
    const Kretslopp k(canvas);
    const std::string text = snapshot::to_text(snapshot::capture(k, 0));
    for (const PlantValue& value : plant_values()) {
        // The newline before and the space after make the whole name match, so a longer name that
        // contains this one does not count.
        EXPECT_NE(text.find("\n" + std::string(value.name) + " "), std::string::npos) << value.name;
    }
}

TEST(PlantValues, UnknownNamesAreRefusedNotReadOutOfRange) {
    for (const char* name : {"V5.flow", "", "N9.tryck", "n1.tryck", "N1.tryck "}) {
        EXPECT_FALSE(find_value(name).has_value()) << name;
        EXPECT_FALSE(find_column(name).has_value()) << name;
    }
    // State without a column is a value, but no column of a row.
    EXPECT_TRUE(find_value("V1.set_vpos").has_value());
    EXPECT_FALSE(find_column("V1.set_vpos").has_value());
}

TEST(PlantValues, SetThenGetGivesTheValueBackForEveryRow) {
    NullGraphics canvas;
    Kretslopp circuit(canvas);
    for (const PlantValue& value : plant_values()) {
        // A flag gets 1.0 and a value with a positive minimum gets that minimum; the rest get
        // 0.375, which a double holds exactly.
        const double v = value.flag ? 1.0 : (value.min > 0.0 ? value.min : 0.375);
        value.set(circuit, v);
        EXPECT_EQ(value.get(circuit), v) << value.name;
    }
    // No step runs after the setters, so the row must show the state exactly as they left it.
    const csv::PlantRow row = csv::read_row(circuit);
    for (std::size_t c = 0; c < row.size(); ++c) {
        EXPECT_EQ(row[c], row_values()[c]->get(circuit));
    }
}

// A value the table calls settled keeps its bits from step to step as long
// as nothing acts on the plant: through a plant driven by valve and pump
// commands, travel constants, malfunctions (a valve stuck, slowed or
// leaking while closed, a tripped pump) and its own backflushes, each value
// found settled after a step is the same after the next, unless an act
// came between them. Each value with a settled row is found settled at
// some point, and each but the commands' unsettled at another.
TEST(PlantValues, ASettledValueStaysUntilThePlantIsActedOn) {
    NullGraphics canvas;
    Kretslopp k(canvas);
    using Act = std::function<void()>;
    const auto fault = [&](const char* target, FaultKind kind, double value) {
        return [&k, target, kind, value] { ASSERT_TRUE(start_fault(k, target, kind, value).ok()); };
    };
    const auto repair = [&](const char* target) {
        return [&k, target] { repair_faults(k, target, std::nullopt); };
    };
    const std::map<std::uint64_t, Act> acts = {
        {0, [&] { k.p1->open(); }},
        {400, [&] { k.v1->close(); }},
        {404, [&] { k.v1->set_gt(0.2); }},
        {430, [&] { k.v1->open(); }},
        {500, fault("V5", FaultKind::leak, 0.05)},
        {600, repair("V5")},
        {700, fault("V3", FaultKind::stuck, 0.0)},
        {701, [&] { k.v3->close(); }},
        {760, repair("V3")},
        {800, fault("V4", FaultKind::slow, 4.0)},
        {801, [&] { k.v4->open(); }},
        {900, [&] { k.v4->close(); }},
        {1000, repair("V4")},
        {1100, fault("P1", FaultKind::trip, 0.0)},
        {1150, repair("P1")},
        {1151, [&] { k.p1->open(); }},
        {2000, [&] { k.v2->close(); }},
        {2200, [&] { k.v2->open(); }},
    };
    const auto values = plant_values();
    std::vector<std::uint64_t> bits(values.size());
    std::vector<bool> settled(values.size(), false);
    std::set<std::string_view> seen_settled;
    std::set<std::string_view> seen_moving;
    const double dt = steglangd(kTickIntervalMs);
    for (std::uint64_t step = 0; step < 4000; ++step) {
        bool acted = false;
        if (const auto act = acts.find(step); act != acts.end()) {
            act->second();
            acted = true;
        }
        const std::uint64_t backflushes = k.f1->backflush_count();
        k.step(dt);
        acted = acted || k.f1->backflush_count() != backflushes;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const PlantValue& v = values[i];
            if (v.settled == nullptr) {
                continue;
            }
            const std::uint64_t now = std::bit_cast<std::uint64_t>(v.get(k));
            if (settled[i] && !acted) {
                ASSERT_EQ(now, bits[i]) << v.name << " moved at step " << step + 1;
            }
            bits[i] = now;
            settled[i] = v.settled(k);
            (settled[i] ? seen_settled : seen_moving).insert(v.name);
        }
    }
    for (const PlantValue& v : values) {
        if (v.settled != nullptr) {
            EXPECT_TRUE(seen_settled.count(v.name)) << v.name;
        }
    }
    for (const char* name : {"V1.vpos", "V1.flode", "V3.vpos", "V4.vpos", "V4.flode", "V5.flode"}) {
        EXPECT_TRUE(seen_moving.count(name)) << name;
    }
}

}  // namespace

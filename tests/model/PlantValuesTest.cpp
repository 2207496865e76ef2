// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The table of plant values: the one list the CSV, the snapshot and the
// trends are made from.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "display/Graphics.h"
#include "model/Kretslopp.h"
#include "model/PlantCsv.h"
#include "model/PlantValues.h"
#include "model/Snapshot.h"

namespace {

TEST(PlantValues, TheCsvHeaderIsTheTableInColumnOrder) {
    EXPECT_EQ(csv::header_line(),
              "step,N1.tryck,N2.tryck,N3.tryck,N4.tryck,N5.tryck,N6.tryck,N7.tryck,N8.tryck,"
              "V1.vpos,V1.flode,V1.gt,V2.vpos,V2.flode,V2.gt,V3.vpos,V3.flode,V3.gt,"
              "V4.vpos,V4.flode,V4.gt,V5.vpos,V5.flode,V5.gt,P1.speed,P1.flode,P1.gt,"
              "VX1.flode,F1.vpos,F1.flode,F1.autorens\n");
    const auto row = row_values();
    ASSERT_EQ(row.size(), kPlantColumnCount);
    for (std::size_t c = 0; c < row.size(); ++c) {
        EXPECT_EQ(row[c]->column, static_cast<int>(c));
        EXPECT_EQ(find_column(row[c]->name), c);
    }
}

TEST(PlantValues, NamesAreUniqueAndEveryValueIsAStateField) {
    std::set<std::string_view> names;
    for (const PlantValue& value : plant_values()) {
        EXPECT_TRUE(names.insert(value.name).second) << value.name;
        EXPECT_LE(value.min, value.max) << value.name;
    }
    EXPECT_EQ(names.size(), kValueCount);
    // Each is a line of a snapshot.
    NullGraphics canvas;
    const Kretslopp k(canvas);
    const std::string text = snapshot::to_text(snapshot::capture(k, 0));
    for (const PlantValue& value : plant_values()) {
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
        const double v = value.flag ? 1.0 : (value.min > 0.0 ? value.min : 0.375);
        value.set(circuit, v);
        EXPECT_EQ(value.get(circuit), v) << value.name;
    }
    const csv::PlantRow row = csv::read_row(circuit);
    for (std::size_t c = 0; c < row.size(); ++c) {
        EXPECT_EQ(row[c], row_values()[c]->get(circuit));
    }
}

}  // namespace

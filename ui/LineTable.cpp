// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/LineTable.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

namespace ui {

// Turns a table view into a read-only list whose rows share one fixed height, asked of the style
// once instead of measured from each row.
void set_up_line_table(QTableView& table) {
    table.setShowGrid(false);
    table.setWordWrap(false);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setTabKeyNavigation(false);
    QHeaderView* rows = table.verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // The lowest bound, so that the header's own minimum does not stand above the style's height
    // set below.
    rows->setMinimumSectionSize(1);
    // As high as the style makes a cell of one line of text.
    QStyleOptionViewItem line;
    line.initFrom(&table);
    line.features = QStyleOptionViewItem::HasDisplay;
    // A sample text: only the height of the resulting size is used.
    line.text = QStringLiteral("0:00");
    rows->setDefaultSectionSize(
        table.style()->sizeFromContents(QStyle::CT_ItemViewItem, &line, QSize(), &table).height());
    QHeaderView* columns = table.horizontalHeader();
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setHighlightSections(false);
}

}  // namespace ui

// The partner change menu and the super block stand still until written.
#include "exploration/exploration.h"
#include "field/field_view.h"

void RunPartnerChangeMenu() {}
void UseSuperBlock(int) {}
void FieldView::DrawPartnerNameList(int) {}
void FieldView::DrawPartnerRankList(int) {}

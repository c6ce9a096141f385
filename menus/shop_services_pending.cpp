// The shop's item services and the service screen pieces do nothing until
// they are written.
#include "menus/menus.h"
#include "menus/service_screen.h"

void DrawItemExplanationBox(const std::string[2]) {}
void BuyItems() {}
void SellItems() {}
void DepositItems() {}
void WithdrawItems() {}

void DrawServiceBackdrop(ServiceBackdrop) {}
ServicePictures::ServicePictures(List) {}
ServicePictures::~ServicePictures() {}
bool ShowServicePage(const PageLines&, const std::function<void()>&, ServiceBackdrop) { return true; }
ServiceAnswer AskServiceChoice(const PageLines&, ChoiceCancel, int, const std::function<void()>&, ServiceBackdrop) {
    return ServiceAnswer::NO;
}
void DrawMoneyBox() {}
int RunServiceList(std::span<const ServiceListEntry>, const ServicePictures&, const std::function<void(int)>&) {
    return SERVICE_LIST_LEFT;
}
void StepScrollingCursor(ScrollingCursor&, int, bool) {}
int RunScrollingServiceList(std::span<const ServiceListEntry>, const ServicePictures&,
                            const std::function<void(int)>&) {
    return SERVICE_LIST_LEFT;
}

/*
 * Runs the shop over one list of catalogue rows, which fixed index ranges cut into ball, field and
 * trail tabs, each with its own remembered selection. init copies the catalogue and fits the
 * player's record to it; SelectEquipped points the selections at the equipped items, SwitchTab
 * picks the tab, and Refresh and RenderItem draw the selected row. Buying and equipping change the
 * player's record and save it, and ApplyEquipped carries the equipped ids to the playing scene. A
 * row index is not an item id: ids start at 0 in each kind, so field id 1 is row 9.
 */
#include "game/screens/ShopUI.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/GamesService.h"
#include "engine/ui/UiImage.h"
#include "game/data/DataStatic.h"
#include "game/data/UserData.h"
#include "game/framework/GPGSIds.h"
#include "game/framework/Manager.h"
#include "game/gameplay/RoundCalls.h"
#include "game/popups/PopupInfo.h"
#include "game/popups/PopupManager.h"
#include "game/popups/Translate.h"
#include "game/screens/HomeUI.h"

namespace Tromlet {

namespace {

// The catalogue's fixed order: the first and last row of each tab.
constexpr int kBallFirst = 0, kBallLast = 7, kFieldFirst = 8, kFieldLast = 9, kTrailFirst = 10, kTrailLast = 14;
// Balls up to this row are bought; the three after it are objective balls.
constexpr int kLastPricedBall = 4;

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
// For references to components: the whole object that owns the component is switched. References
// to scene objects take the plain overload above.
template <class C>
void SetShown(const engine::Ref<C>& component, bool shown) {
    if (component) component->Owner().SetActive(shown);
}
void Write(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

// An id the list does not have (an old save, a shorter catalogue) reads as the first item.
template <class List>
size_t Item(const List& list, int id) {
    // In a list of 8, id 7 stays 7 while 8 and -1 become 0. An empty list gives 0 too, so callers
    // that index with the result test for emptiness first.
    return id >= 0 && static_cast<size_t>(id) < list.size() ? static_cast<size_t>(id) : 0;
}

// An id beyond the flags counts as not owned, so a short list from an older record needs no
// special case.
bool Owned(const std::vector<bool>& flags, int id) {
    return id >= 0 && static_cast<size_t>(id) < flags.size() && flags[static_cast<size_t>(id)];
}

void SetOwned(std::vector<bool>& flags, int id) {
    if (id < 0) return;
    // The list grows just far enough: id 3 in a list of 2 makes it 4 long, with slot 2 left
    // locked. Without this the write below would run past the end.
    if (flags.size() <= static_cast<size_t>(id)) flags.resize(static_cast<size_t>(id) + 1, false);
    flags[static_cast<size_t>(id)] = true;
}

// The phrase of key, or fallback while the phrase table lacks it.
std::string Phrase(const std::string& key, const char* fallback) {
    std::string phrase = Translate(key);
    return phrase.empty() ? fallback : phrase;
}
std::string Phrase(const std::string& key, const std::string& fallback) { return Phrase(key, fallback.c_str()); }

// text with the first mark replaced by value.
std::string Fill(std::string text, const std::string& mark, const std::string& value) {
    // Text without the mark comes back unchanged, so a translated phrase may leave the value out.
    if (size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    return text;
}

void InfoPopup(const char* title, const char* text) {
    Manager* hub = Manager::GetInstance();
    if (hub && hub->Popup) hub->Popup->Info().SetTitleText(title).SetInfoText(text).Show();
}

}  // namespace

void ShopUI::OnFirstFrame() {
    // The ball caption starts lit, the other two grey, matching the tab the home screen opens
    // first.
    if (FieldText) FieldText->color = Grey;
    if (TrailText) TrailText->color = Grey;
    if (BallText) BallText->color = White;
    engine::Ref<ShopUI> self(this);
    auto bind = [self](const engine::Ref<engine::Button>& button, void (ShopUI::*handler)()) {
        if (button) button->onClick.AddListener([self, handler] {
            if (ShopUI* shop = self.Get()) (shop->*handler)();
        });
    };
    bind(BallButton, &ShopUI::BallButtonClicked);
    bind(FieldButton, &ShopUI::FieldButtonClicked);
    bind(TrailButton, &ShopUI::TrailButtonClicked);
    bind(NextButton, &ShopUI::NextButtonClicked);
    bind(PrevButton, &ShopUI::PrevButtonClicked);
    bind(HomeButton, &ShopUI::HomeButtonClicked);
    bind(UnlockButton, &ShopUI::UnlockButtonClicked);
    bind(EquipButton, &ShopUI::EquipButtonClicked);
}

// Makes the record agree with the catalogue. Each kind needs as many flags as its highest id plus
// one: ball ids 0 to 7 need 8, so a record with 5 flags gains 3 locked ones. Longer lists are
// never cut, and an equipped id outside the range goes back to 0.
void ShopUI::FitRecord(UserData& user, const std::vector<ItemShopDataData>& items) {
    size_t counts[3] = {0, 0, 0};
    for (const ItemShopDataData& row : items) {
        int kind = static_cast<int>(row.ITEMTYPE());
        // A kind outside 0 to 2 would index past counts, and a negative id has no slot, so such
        // rows are ignored.
        if (kind < 0 || kind > 2 || row.Itemid() < 0) continue;
        counts[kind] = std::max(counts[kind], static_cast<size_t>(row.Itemid()) + 1);
    }
    // Both arrays follow the catalogue's kind numbers: 0 ball, 1 field, 2 trail.
    std::vector<bool>* flags[3] = {&user.IsBallUnlock, &user.isFieldUnlock, &user.isTrailUnlock};
    int32_t* current[3] = {&user.CurrentBall, &user.CurrentField, &user.CurrentTrail};
    for (int k = 0; k < 3; ++k) {
        // A kind the catalogue has no rows of gives nothing to fit.
        if (counts[k] == 0) continue;
        if (flags[k]->size() < counts[k]) flags[k]->resize(counts[k], false);
        if (*current[k] < 0 || static_cast<size_t>(*current[k]) >= counts[k]) *current[k] = 0;
    }
}

void ShopUI::init() {
    DataStatic* data = DataStatic::GetInstance();
    _item = data && data->itemShopData ? data->itemShopData->dataArray : std::vector<ItemShopDataData>{};
    // Without a catalogue there is nothing to mend against: a mend then would reset what the
    // player equipped, and the next save would keep it.
    if (_item.empty()) {
        engine::Log::Warning("The shop's catalogue is not loaded; the player's record is left as it is");
    } else if (UserData* user = Round::Player()) {
        FitRecord(*user, _item);
    }
    // Runs without a catalogue too, since the looks depend on the skin lists and the record, not
    // on the rows.
    ApplyEquipped();
}

// Null for an index outside the catalogue, which also covers a catalogue that is not loaded;
// callers test for it.
const ItemShopDataData* ShopUI::Row(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _item.size() ? &_item[static_cast<size_t>(index)] : nullptr;
}

// The open tab is kept as three flags and not as one value; if more than one were set, the first
// in this order would win.
ShopUI::Tab ShopUI::Active() const {
    if (IsBallButtonClicked) return Tab::Ball;
    if (IsFieldButtonClicked) return Tab::Field;
    if (IsTrailButtonClicked) return Tab::Trail;
    return Tab::None;
}

// Returns a reference so that paging can write through it. Tab::None falls through to the ball
// selection, so callers rule it out before they change anything.
int& ShopUI::Selection(Tab tab) {
    if (tab == Tab::Field) return FieldSelection;
    if (tab == Tab::Trail) return TrailSelection;
    return BallSelection;
}

namespace {
// Takes the Tab value, where 1 is ball, 2 is field and the rest trail. That is one more than the
// catalogue's kind number for the same item, so the two must not be mixed.
std::vector<bool>& FlagsOf(UserData& user, int tab) {
    return tab == 1 ? user.IsBallUnlock : tab == 2 ? user.isFieldUnlock : user.isTrailUnlock;
}
int32_t& CurrentOf(UserData& user, int tab) {
    return tab == 1 ? user.CurrentBall : tab == 2 ? user.CurrentField : user.CurrentTrail;
}
}  // namespace

// --- tabs --------------------------------------------------------------------------------------

void ShopUI::SwitchTab(Tab tab) {
    Round::PlaySound(Enum::Sound::ClickButton);
    const engine::Ref<engine::Label>* captions[3] = {&BallText, &FieldText, &TrailText};
    const engine::Ref<engine::Button>* buttons[3] = {&BallButton, &FieldButton, &TrailButton};
    for (int k = 0; k < 3; ++k) {
        // Tab values start at 1, because None is not one of the three captions; slot k belongs to
        // tab k + 1.
        bool on = static_cast<int>(tab) == k + 1;
        if (*captions[k]) (*captions[k])->color = on ? White : Grey;
        if (*buttons[k])
            if (auto* image = (*buttons[k])->Owner().Get<engine::UiImage>()) image->sprite = on ? ShopMenuOn : ShopMenuOff;
    }
    // These flags must be set before Refresh below, which does nothing for a tab that Active does
    // not report.
    IsBallButtonClicked = tab == Tab::Ball;
    IsFieldButtonClicked = tab == Tab::Field;
    IsTrailButtonClicked = tab == Tab::Trail;
    SetShown(BallInShop, tab == Tab::Ball);
    SetShown(FieldRender, tab == Tab::Field);
    SetShown(TrailItem, tab == Tab::Trail);
    Refresh(tab);
    RenderItem();
}

void ShopUI::SelectEquipped() {
    UserData* user = Round::Player();
    if (!user) return;
    // Turns an equipped id into a row by adding the tab's first row: field id 1 gives 8 + 1 = 9.
    // The clamp keeps a bad id inside its own tab, so trail id 7 gives 14 and not 17.
    BallSelection = std::clamp(kBallFirst + user->CurrentBall, kBallFirst, kBallLast);
    FieldSelection = std::clamp(kFieldFirst + user->CurrentField, kFieldFirst, kFieldLast);
    TrailSelection = std::clamp(kTrailFirst + user->CurrentTrail, kTrailFirst, kTrailLast);
}

void ShopUI::BallButtonClicked() { SwitchTab(Tab::Ball); }
void ShopUI::FieldButtonClicked() { SwitchTab(Tab::Field); }
void ShopUI::TrailButtonClicked() { SwitchTab(Tab::Trail); }

// --- lock state of the selected row -------------------------------------------------------------

void ShopUI::Refresh(Tab tab) {
    // Only the open tab is drawn. Callers can therefore refresh all three in a row without asking
    // which one is showing.
    if (tab == Tab::None || Active() != tab) return;
    ShopOf(tab);
    ShowName(tab);
    UserData* user = Round::Player();
    const ItemShopDataData* row = Row(Selection(tab));
    if (!user || !row) return;
    int t = static_cast<int>(tab);
    // ShopOf has already put up the equip button for an owned item; for the one in use it is now
    // replaced by the equipped mark.
    if (Owned(FlagsOf(*user, t), row->Itemid()) && row->Itemid() == CurrentOf(*user, t)) ShowEquipped();
}

void ShopUI::BallButtonIsTrue() { Refresh(Tab::Ball); }
void ShopUI::FieldButtonIsTrue() { Refresh(Tab::Field); }
void ShopUI::TrailButtonIsTrue() { Refresh(Tab::Trail); }

void ShopUI::ShowEquipped() {
    SetShown(EquipedButton, true);
    SetShown(UnlockButton, false);
    SetShown(EquipButton, false);
}

// Chooses what the selected row shows: the equip button for an owned item, a price for a bought
// one, or a progress count for an objective ball. It never shows the equipped mark, so callers
// that need it call ShowEquipped afterwards.
void ShopUI::ShopOf(Tab tab) {
    SetShown(EquipedButton, false);
    UserData* user = Round::Player();
    int selection = Selection(tab);
    const ItemShopDataData* row = Row(selection);
    if (!user || !row) return;
    if (Owned(FlagsOf(*user, static_cast<int>(tab)), row->Itemid())) {
        SetShown(UnlockButton, false);
        SetShown(EquipButton, true);
        SetShown(Quest, false);
        // An owned item shows no price or objective either.
        SetShown(DollarUI, false);
        SetShown(Unlock, false);
        SetShown(Missing, false);
        return;
    }
    SetShown(UnlockButton, true);
    SetShown(EquipButton, false);
    SetShown(UnlockLock, true);
    Write(UnlockCaption, Phrase("Shop/Unlock", "UNLOCK"));
    // Fields and trails are shown with a price whatever their row says; among the balls, rows 0 to
    // 4 are.
    if (tab != Tab::Ball || selection <= kLastPricedBall) {
        SetShown(DollarUI, true);
        SetShown(Unlock, false);
        SetShown(Quest, false);
        Write(Price, std::to_string(row->Itemprice()));
        // An item the player cannot afford yet says so, and by how much.
        int missing = row->Itemprice() - user->TotalDollar;
        if (Price) Price->color = missing > 0 ? TooDearColor : PriceColor;
        SetShown(Missing, missing > 0);
        if (missing > 0)
            Write(Missing, Fill(Phrase("Shop/Missing", "{dollars} more dollars needed"), "{dollars}", std::to_string(missing)));
        return;
    }
    static const char* const kQuests[3] = {"Shop/Quest/HitGoalGate", "Shop/Quest/Goals", "Shop/Quest/Dribble"};
    static const char* const kQuestWords[3] = {"Hit the crossbar", "Score goals", "Dribble the ball"};
    // Rows 5, 6 and 7 become quests 0, 1 and 2.
    int q = std::clamp(selection - kLastPricedBall - 1, 0, 2);
    // The counter is picked by row position here, but by the row's ITEMUNLOCK when the button is
    // pressed. The catalogue must therefore keep its objective balls in this order, or the count
    // shown would not be the one tested.
    int counters[3] = {user->HitGoalGate, user->TotalGoalScored, user->Dribble};
    SetShown(DollarUI, false);
    SetShown(Missing, false);
    SetShown(Unlock, true);
    SetShown(Quest, true);
    std::string quest = Translate(kQuests[q]);
    Write(Quest, quest.empty() ? kQuestWords[q] : quest);
    // For an objective ball Itemprice is the target count, not a cost: 3 of 10 reads "3/10".
    Write(PointToUnlock, std::to_string(counters[q]) + "/" + std::to_string(row->Itemprice()));
    // A finished quest is claimed, not unlocked: no padlock on the button.
    bool done = counters[q] >= row->Itemprice();
    SetShown(UnlockLock, !done);
    Write(UnlockCaption, done ? Phrase("Shop/Claim", "CLAIM") : Phrase("Shop/Unlock", "UNLOCK"));
}

void ShopUI::ShowName(Tab tab) {
    if (tab == Tab::None) return;
    if (const ItemShopDataData* row = Row(Selection(tab))) Write(ItemNameText, ItemName(*row));
}

// The name comes from the phrase table, under a key such as Shop/Item/Field1, with the English
// name as fallback. An id beyond the built-in names is numbered from 1, so ball id 8 reads "Ball
// 9".
std::string ShopUI::ItemName(const ItemShopDataData& row) {
    static const char* const kBalls[8] = {"Classic ball", "Gold ball", "Red ball", "Ocean ball",
                                          "Rainbow ball", "Beach ball", "Neon ball", "Fire ball"};
    static const char* const kFields[2] = {"Green pitch", "Night pitch"};
    static const char* const kTrails[5] = {"Gold trail", "Sky trail", "Rose trail", "Lime trail", "Violet trail"};
    static const char* const kKinds[3] = {"Ball", "Field", "Trail"};
    int kind = std::clamp(static_cast<int>(row.ITEMTYPE()), 0, 2);
    int id = row.Itemid();
    std::string fallback;
    if (kind == 0 && id >= 0 && id < 8) fallback = kBalls[id];
    if (kind == 1 && id >= 0 && id < 2) fallback = kFields[id];
    if (kind == 2 && id >= 0 && id < 5) fallback = kTrails[id];
    if (fallback.empty()) fallback = std::string(kKinds[kind]) + " " + std::to_string(id + 1);
    return Phrase("Shop/Item/" + std::string(kKinds[kind]) + std::to_string(id), fallback);
}

// Finds the cheapest item not yet owned that is bought with dollars; objective items and free ones
// are passed over. On equal prices the earlier row wins. The result points into items, so it lasts
// only as long as that list is unchanged, and it is null when nothing is left to buy.
const ItemShopDataData* ShopUI::NextToBuy(const UserData& user, const std::vector<ItemShopDataData>& items) {
    const ItemShopDataData* best = nullptr;
    for (const ItemShopDataData& row : items) {
        if (row.ITEMUNLOCK() != ItemUnlock::Price || row.Itemprice() <= 0) continue;
        int kind = static_cast<int>(row.ITEMTYPE());
        const std::vector<bool>& flags = kind == 0 ? user.IsBallUnlock : kind == 1 ? user.isFieldUnlock : user.isTrailUnlock;
        if (Owned(flags, row.Itemid())) continue;
        if (!best || row.Itemprice() < best->Itemprice()) best = &row;
    }
    return best;
}

std::string ShopUI::NextToBuyLine(const UserData& user, const std::vector<ItemShopDataData>& items) {
    const ItemShopDataData* next = NextToBuy(user, items);
    if (!next) return {};
    int missing = next->Itemprice() - user.TotalDollar;
    // A price equal to the balance counts as affordable, the same rule the unlock button uses.
    // With a price of 300 and 260 dollars the other line is used, with 40 filled in.
    if (missing <= 0) return Fill(Phrase("Result/CanBuy", "You can buy the {item} in the shop now!"), "{item}", ItemName(*next));
    std::string line = Phrase("Result/NextItem", "{dollars} more dollars for the {item}");
    return Fill(Fill(line, "{dollars}", std::to_string(missing)), "{item}", ItemName(*next));
}

void ShopUI::BallShop() { ShopOf(Tab::Ball); }
void ShopUI::FieldShop() { ShopOf(Tab::Field); }
void ShopUI::TrailShop() { ShopOf(Tab::Trail); }

// --- previews and paging -----------------------------------------------------------------------

void ShopUI::RenderItem() {
    if (const ItemShopDataData* row = Row(BallSelection); row && BallRender && !BallSkin.empty())
        BallRender->material = BallSkin[Item(BallSkin, row->Itemid())];
    if (const ItemShopDataData* row = Row(FieldSelection); row && FieldRender && !FieldUsed.empty())
        FieldRender->sprite = FieldUsed[Item(FieldUsed, row->Itemid())];
    TrailSkinChoice();
    PrevNextButton();
}

void ShopUI::TrailSkinChoice() {
    const ItemShopDataData* row = Row(TrailSelection);
    // Without a selected row the first trail is shown; the loop leaves exactly one preview on if
    // the list has any.
    size_t shown = Item(TrailSkin, row ? row->Itemid() : 0);
    for (size_t k = 0; k < TrailSkin.size(); ++k) SetShown(TrailSkin[k], k == shown);
}

void ShopUI::PrevNextButton() {
    Tab tab = Active();
    int first = 0, last = 0;
    if (tab == Tab::Ball) {
        first = kBallFirst;
        last = kBallLast;
    } else if (tab == Tab::Field) {
        first = kFieldFirst;
        last = kFieldLast;
    } else if (tab == Tab::Trail) {
        first = kTrailFirst;
        last = kTrailLast;
    } else {
        return;
    }
    int selection = Selection(tab);
    // A selection outside the tab's range leaves both arrows as they were.
    if (selection < first || selection > last) return;
    // On the field tab, row 8 hides the back arrow and row 9 the forward one.
    SetShown(PrevButton, selection != first);
    SetShown(NextButton, selection != last);
}

void ShopUI::NextButtonClicked() {
    Round::PlaySound(Enum::Sound::ClickButton);
    Tab tab = Active();
    if (tab == Tab::None) return;
    int last = tab == Tab::Ball ? kBallLast : tab == Tab::Field ? kFieldLast : kTrailLast;
    // Only the hidden button bounds the paging; a call past the end stays on the last row.
    Selection(tab) = std::min(Selection(tab) + 1, last);
    BallButtonIsTrue();
    FieldButtonIsTrue();
    TrailButtonIsTrue();
    RenderItem();
}

void ShopUI::PrevButtonClicked() {
    Round::PlaySound(Enum::Sound::ClickButton);
    Tab tab = Active();
    if (tab == Tab::None) return;
    int first = tab == Tab::Ball ? kBallFirst : tab == Tab::Field ? kFieldFirst : kTrailFirst;
    // Stops at the tab's first row; without the limit, going back from field row 8 would land on
    // ball row 7.
    Selection(tab) = std::max(Selection(tab) - 1, first);
    BallButtonIsTrue();
    FieldButtonIsTrue();
    TrailButtonIsTrue();
    RenderItem();
}

// --- buying and equipping ----------------------------------------------------------------------

void ShopUI::ReportIfAllOwned(const std::vector<bool>& flags, const std::string& achievement) {
    // all_of is true for an empty list, so emptiness is tested first, or a player with no flags
    // would earn the achievement. The flags also have to cover the whole catalogue, which
    // FitRecord sees to; a shorter list would count as complete too early.
    if (flags.empty() || !std::all_of(flags.begin(), flags.end(), [](bool b) { return b; })) return;
    if (engine::GamesService* games = Round::Games(GetWorld())) games->ReportProgress(achievement, 100, [](bool) {});
}

// Buys the selected item or claims a finished objective. The branches only decide whether it is
// unlocked; the flag, the buttons, the save and the celebration all follow in one place, so both
// ways of unlocking end alike.
void ShopUI::UnlockButtonClicked() {
    Round::PlaySound(Enum::Sound::ClickButton);
    UserData* user = Round::Player();
    Tab tab = Active();
    const ItemShopDataData* row = tab == Tab::None ? nullptr : Row(Selection(tab));
    if (user && row) {
        std::vector<bool>& flags = FlagsOf(*user, static_cast<int>(tab));
        int id = row->Itemid();
        bool unlocked = false;
        // An owned item is never charged again.
        if (!Owned(flags, id)) {
            if (row->ITEMUNLOCK() == ItemUnlock::Price) {
                if (user->TotalDollar < row->Itemprice()) {
                    InfoPopup("PopupTitle/Shop/NotEnoughMoney", "Popup/Shop/NotEnoughMoney");
                } else {
                    user->TotalDollar -= row->Itemprice();
                    unlocked = true;
                }
            } else if (tab == Tab::Ball) {
                // Objectives are reached, never spent.
                int counter = row->ITEMUNLOCK() == ItemUnlock::HitGoalGate       ? user->HitGoalGate
                              : row->ITEMUNLOCK() == ItemUnlock::TotalGoalScored ? user->TotalGoalScored
                                                                                 : user->Dribble;
                if (counter < row->Itemprice())
                    InfoPopup("PopupTitle/Shop/ObjectiveNotFinished", "Popup/Shop/ObjectiveNotFinished");
                else
                    unlocked = true;
            }
        }
        if (unlocked) {
            SetOwned(flags, id);
            SetShown(UnlockButton, false);
            SetShown(EquipButton, true);
            SetShown(DollarUI, false);
            SetShown(Unlock, false);
            SetShown(Missing, false);
            // Saved after both the payment and the ownership flag have changed, so the stored
            // record never has one without the other.
            Round::SavePlayer();
            if (Celebration) Celebration->Play("animtion0", 1);
            Round::PlaySound(Enum::Sound::DollarPopup);
        }
        if (tab == Tab::Ball) {
            if (Owned(flags, id)) SetShown(Quest, false);
            // Tested on each press and not only after an unlock, so a set that is already complete
            // is reported again.
            ReportIfAllOwned(flags, GPGSIds::achievement_collector);
        } else if (tab == Tab::Trail) {
            ReportIfAllOwned(flags, GPGSIds::achievement_talented);
        }
    }
    if (user) Write(Salary, std::to_string(user->TotalDollar));
}

void ShopUI::EquipButtonClicked() {
    Round::PlaySound(Enum::Sound::ClickButton);
    UserData* user = Round::Player();
    Tab tab = Active();
    const ItemShopDataData* row = tab == Tab::None ? nullptr : Row(Selection(tab));
    if (user && row) {
        int t = static_cast<int>(tab);
        // Only an owned item can be equipped.
        if (Owned(FlagsOf(*user, t), row->Itemid())) {
            CurrentOf(*user, t) = row->Itemid();
            // The order matters: ShopOf hides the equipped mark and shows the equip button, and
            // ShowEquipped then turns that round.
            ShopOf(tab);
            ShowEquipped();
        }
    }
    ApplyEquipped();
    Round::SavePlayer();
}

void ShopUI::HomeButtonClicked() {
    Round::PlaySound(Enum::Sound::CloseButton);
    if (HomeUI* home = homeUI.Get()) {
        SetShown(home->homeUI, true);
        SetShown(home->LineUI, true);
        SetShown(home->ShopUI, false);
        // The home label was last written before the shop opened, so a purchase made since then
        // has to be copied to it.
        if (UserData* user = Round::Player()) Write(home->Salary, std::to_string(user->TotalDollar));
        home->InShopUI = false;
        SetShown(home->ShopCanvas, false);
    }
}

// --- the game's looks --------------------------------------------------------------------------

void ShopUI::TrailSkinUsed() {
    UserData* user = Round::Player();
    // Without a player the first trail is used.
    size_t shown = Item(CurrTrailSkin, user ? user->CurrentTrail : 0);
    for (size_t k = 0; k < CurrTrailSkin.size(); ++k) SetShown(CurrTrailSkin[k], k == shown);
}

// Puts the equipped trail, field and ball on the objects of the playing scene, and the field
// behind the shop as well. Ids go through Item, so a missing player or an unknown id gives the
// first look, and an empty skin list leaves the object as it is.
void ShopUI::ApplyEquipped() {
    TrailSkinUsed();
    UserData* user = Round::Player();
    if (!FieldUsed.empty()) {
        const engine::Sprite& field = FieldUsed[Item(FieldUsed, user ? user->CurrentField : 0)];
        if (FieldShopBackground) FieldShopBackground->sprite = field;
        for (auto& render : CurrentFieldRender)
            if (render) render->sprite = field;
    }
    if (CurrentBallRender && !BallSkin.empty())
        CurrentBallRender->material = BallSkin[Item(BallSkin, user ? user->CurrentBall : 0)];
}

}  // namespace Tromlet

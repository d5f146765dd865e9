{ Prints the Formicor unit's view of the contract: the size and field
  offsets of each record, the constants and the slots, one "name figure" a
  line under the names the C program record_layout.c uses, so that the two
  printouts can be compared line by line. }
program RecordLayout;

{$mode objfpc}{$H-}

uses
  Formicor;

procedure Show(const Name: ShortString; Figure: PtrInt);
begin
  WriteLn(Name, ' ', Figure);
end;

var
  Info: TAIInfo;
  Cell: TCell;
  Entry: TAntApiEntry;
  Api: TAntApi;
begin
  Show('TAIInfo size', SizeOf(TAIInfo));
  Show('TAIInfo.Name', PtrUInt(@Info.Name) - PtrUInt(@Info));
  Show('TAIInfo.Extra1', PtrUInt(@Info.Extra1) - PtrUInt(@Info));
  Show('TAIInfo.ExtraNumber', PtrUInt(@Info.ExtraNumber) - PtrUInt(@Info));
  Show('TAIInfo.Extra2', PtrUInt(@Info.Extra2) - PtrUInt(@Info));
  Show('TAntMemory size', SizeOf(TAntMemory));
  Show('TCell size', SizeOf(TCell));
  Show('TCell.X', PtrUInt(@Cell.X) - PtrUInt(@Cell));
  Show('TCell.Y', PtrUInt(@Cell.Y) - PtrUInt(@Cell));
  Show('TAntApiEntry size', SizeOf(TAntApiEntry));
  Show('TAntApiEntry.Code', PtrUInt(@Entry.Code) - PtrUInt(@Entry));
  Show('TAntApiEntry.Context', PtrUInt(@Entry.Context) - PtrUInt(@Entry));
  Show('TAntApi size', SizeOf(TAntApi));
  Show('TAntApi.Entries[31]', PtrUInt(@Api.Entries[31]) - PtrUInt(@Api));
  Show('FORMICOR_PLUGIN_API_VERSION', FormicorPluginApiVersion);
  Show('FORMICOR_FIELD_SIZE', FieldSize);
  Show('FORMICOR_MAX_GROUND', MaxGround);
  Show('FORMICOR_NO_SCENT', NoScent);
  Show('FORMICOR_API_SLOTS', ApiSlots);
  Show('FORMICOR_NORTH', North);
  Show('FORMICOR_EAST', East);
  Show('FORMICOR_SOUTH', South);
  Show('FORMICOR_WEST', West);
  Show('FORMICOR_SLOT_MOVE_FORWARD', SlotMoveForward);
  Show('FORMICOR_SLOT_EAT_FOOD', SlotEatFood);
  Show('FORMICOR_SLOT_CUT_WEED', SlotCutWeed);
  Show('FORMICOR_SLOT_LAY_EGG', SlotLayEgg);
  Show('FORMICOR_SLOT_FOOD_AT', SlotFoodAt);
  Show('FORMICOR_SLOT_WEED_AT', SlotWeedAt);
  Show('FORMICOR_SLOT_ANT_AT', SlotAntAt);
  Show('FORMICOR_SLOT_FACE_NORTH', SlotFaceNorth);
  Show('FORMICOR_SLOT_FACE_EAST', SlotFaceEast);
  Show('FORMICOR_SLOT_FACE_SOUTH', SlotFaceSouth);
  Show('FORMICOR_SLOT_FACE_WEST', SlotFaceWest);
  Show('FORMICOR_SLOT_SET_DIRECTION', SlotSetDirection);
  Show('FORMICOR_SLOT_TURN_LEFT', SlotTurnLeft);
  Show('FORMICOR_SLOT_TURN_RIGHT', SlotTurnRight);
  Show('FORMICOR_SLOT_FACE_HOME', SlotFaceHome);
  Show('FORMICOR_SLOT_GET_DIRECTION', SlotGetDirection);
  Show('FORMICOR_SLOT_DIRECTION_OF', SlotDirectionOf);
  Show('FORMICOR_SLOT_INCREASE_AGGRESSION', SlotIncreaseAggression);
  Show('FORMICOR_SLOT_DECREASE_AGGRESSION', SlotDecreaseAggression);
  Show('FORMICOR_SLOT_GET_AGGRESSION', SlotGetAggression);
  Show('FORMICOR_SLOT_DROP_SCENT', SlotDropScent);
  Show('FORMICOR_SLOT_SCENT_AT', SlotScentAt);
  Show('FORMICOR_SLOT_NEAREST_SCENT_DISTANCE', SlotNearestScentDistance);
  Show('FORMICOR_SLOT_GET_HOME', SlotGetHome);
  Show('FORMICOR_SLOT_LOG_MESSAGE', SlotLogMessage);
  Show('FORMICOR_SLOT_GET_ENERGY', SlotGetEnergy);
  Show('FORMICOR_SLOT_DISTANCE_TO', SlotDistanceTo);
end.

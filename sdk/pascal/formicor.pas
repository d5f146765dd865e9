{ The Formicor colony plug-in contract for Free Pascal: the records with the
  layout of include/formicor/plugin_api.h (checked when the unit compiles),
  the operation table and a wrapper per operation.

  A colony is a library exporting, with the calling convention of
  formicor_conventions.inc:
    procedure ExecAI(Api: TAntApi; Memory: PAntMemory); FORMICOR_PLUGIN_CALL;
    procedure AIInfo(Info: PAIInfo); FORMICOR_PLUGIN_CALL;   (optional)
  Api is valid only during the call: never keep it. }
unit Formicor;

{$mode objfpc}{$H-}
{$include formicor_conventions.inc}

interface

const
  FormicorPluginApiVersion = 1;
  { The field is FieldSize x FieldSize cells and wraps at every edge. }
  FieldSize = 64;
  { The most food or weed one cell holds. }
  MaxGround = 180;
  { The scent byte meaning "no scent"; only values above it are scents. }
  NoScent = 64;
  ApiSlots = 32;

  { Directions, clockwise from up. }
  North = 0;
  East = 1;
  South = 2;
  West = 3;

type
  { A ShortString is a length byte and 255 characters: the contract's
    length-prefixed string exactly. }
  TAIInfo = record
    Name: ShortString;
    Extra1: ShortString;
    ExtraNumber: array[0..7] of Byte;
    Extra2: ShortString;
  end;
  PAIInfo = ^TAIInfo;

  { The ant's private 128 bytes, handed down to a hatchling through its
    egg. No alignment may be assumed: read and write it as bytes. }
  TAntMemory = record
    Bytes: array[0..127] of Byte;
  end;
  PAntMemory = ^TAntMemory;

  { A cell of the field: X the column (0 left), Y the row (0 top). }
  TCell = record
    X: LongInt;
    Y: LongInt;
  end;

  { One bound operation: Code is called with Context as its first argument. }
  TAntApiEntry = record
    Code: CodePointer;
    Context: Pointer;
  end;

  TAntApi = record
    Entries: array[0..ApiSlots - 1] of TAntApiEntry;
  end;

const
  { The slots. Three operations have a twin slot doing the same: 7 and 9,
    20 and 23, 21 and 24; the wrappers use the first of each pair. }
  SlotMoveForward = 0;
  SlotEatFood = 1;
  SlotCutWeed = 2;
  SlotLayEgg = 3;
  SlotFoodAt = 4;
  SlotWeedAt = 5;
  SlotAntAt = 6;
  SlotAntAtReversed = 7;
  SlotWeedAtReversed = 8;
  SlotAntAtReversed2 = 9;
  SlotFaceNorth = 10;
  SlotFaceEast = 11;
  SlotFaceSouth = 12;
  SlotFaceWest = 13;
  SlotSetDirection = 14;
  SlotTurnLeft = 15;
  SlotTurnRight = 16;
  SlotFaceHome = 17;
  SlotGetDirection = 18;
  SlotDirectionOf = 19;
  SlotIncreaseAggression = 20;
  SlotDecreaseAggression = 21;
  SlotGetAggression = 22;
  SlotIncreaseAggression2 = 23;
  SlotDecreaseAggression2 = 24;
  SlotDropScent = 25;
  SlotScentAt = 26;
  SlotNearestScentDistance = 27;
  SlotGetHome = 28;
  SlotLogMessage = 29;
  SlotGetEnergy = 30;
  SlotDistanceTo = 31;

type
  { The shapes of the operations. }
  TAntOpVoid = procedure(Context: Pointer); FORMICOR_OP_CALL;
  TAntOpInt = function(Context: Pointer): LongInt; FORMICOR_OP_CALL;
  TAntOpByte = function(Context: Pointer): Byte; FORMICOR_OP_CALL;
  TAntOpVoidInt = procedure(Context: Pointer; First: LongInt); FORMICOR_OP_CALL;
  TAntOpIntIntInt = function(Context: Pointer; First, Second: LongInt): LongInt; FORMICOR_OP_CALL;
  TAntOpByteIntInt = function(Context: Pointer; First, Second: LongInt): Byte; FORMICOR_OP_CALL;
  TAntOpVoidByte = procedure(Context: Pointer; First: Byte); FORMICOR_OP_CALL;
  TAntOpByteCell = function(Context: Pointer; Cell: Pointer): Byte; FORMICOR_OP_CALL;
  TAntOpIntCell = function(Context: Pointer; Cell: Pointer): LongInt; FORMICOR_OP_CALL;
  TAntOpVoidCellOut = procedure(Context: Pointer; Cell: Pointer); FORMICOR_OP_CALL;
  TAntOpLayEgg = procedure(Context: Pointer; Amount: LongInt; Memory: Pointer); FORMICOR_OP_CALL;
  TAntOpText = procedure(Context: Pointer; Text: Pointer); FORMICOR_OP_CALL;

{ ---- Actions: at most one of these four takes effect per call ---- }

{ Steps one cell ahead: walks in, kills a fresh ant, waits behind a nest-mate
  or fights a foreign ant (strength = aggression x energy). }
procedure MoveForward(const Api: TAntApi);
{ On food: Amount >= 0 eats up to Amount, Amount < 0 drops up to -Amount. }
procedure EatFood(const Api: TAntApi; Amount: LongInt);
{ On weed: removes up to Amount (> 0) of weed; costs no energy. }
procedure CutWeed(const Api: TAntApi; Amount: LongInt);
{ With energy >= 200: lays an egg holding 0.8 x min(200, Amount, energy) and
  a copy of Memory; the ant pays Amount. }
procedure LayEgg(const Api: TAntApi; Amount: LongInt; const Memory: TAntMemory);

{ ---- Sensing: (Side, Ahead) relative to the ant's facing ---- }

{ Food on the cell (0..MaxGround), or -1 if it is weed. }
function FoodAt(const Api: TAntApi; Side, Ahead: LongInt): LongInt;
{ Weed on the cell (0..MaxGround), or -1 if it is food. }
function WeedAt(const Api: TAntApi; Side, Ahead: LongInt): LongInt;
{ -1 no ant, 0 an ant of the own colony (or of colony 0), else its colony. }
function AntAt(const Api: TAntApi; Side, Ahead: LongInt): LongInt;
{ The scent byte of the cell; NoScent or less means none. }
function ScentAt(const Api: TAntApi; Side, Ahead: LongInt): Byte;
{ Steps to the nearest scented cell of the field, or -1 if there is none. }
function NearestScentDistance(const Api: TAntApi): LongInt;
function GetHome(const Api: TAntApi): TCell;
{ Direction (0..3) from the ant's cell toward Point. }
function DirectionOf(const Api: TAntApi; const Point: TCell): Byte;
{ Orthogonal steps on the wrapped field from the ant's cell to Point. }
function DistanceTo(const Api: TAntApi; const Point: TCell): LongInt;

{ ---- Facing ---- }

procedure FaceNorth(const Api: TAntApi);
procedure FaceEast(const Api: TAntApi);
procedure FaceSouth(const Api: TAntApi);
procedure FaceWest(const Api: TAntApi);
procedure SetDirection(const Api: TAntApi; Direction: Byte);
procedure TurnLeft(const Api: TAntApi);
procedure TurnRight(const Api: TAntApi);
{ Turns toward the colony's home and returns the new direction. }
function FaceHome(const Api: TAntApi): Byte;
function GetDirection(const Api: TAntApi): Byte;

{ ---- Self ---- }

{ At most one change of aggression per call; aggression never drops below 1.
  Upkeep per frame is 3 x aggression + 7. }
procedure IncreaseAggression(const Api: TAntApi);
procedure DecreaseAggression(const Api: TAntApi);
function GetAggression(const Api: TAntApi): LongInt;
function GetEnergy(const Api: TAntApi): LongInt;
{ Writes any byte to the scent of the ant's cell; NoScent clears it. }
procedure DropScent(const Api: TAntApi; Scent: Byte);
{ Appends "DLL: " and Text to the event log. }
procedure LogMessage(const Api: TAntApi; const Text: ShortString);

implementation

{ ---- Layout checks: a mismatch stops the build ---- }
const
  AIInfoExtra1Offset = PtrUInt(@TAIInfo(nil^).Extra1);
  AIInfoExtraNumberOffset = PtrUInt(@TAIInfo(nil^).ExtraNumber);
  AIInfoExtra2Offset = PtrUInt(@TAIInfo(nil^).Extra2);
  CellYOffset = PtrUInt(@TCell(nil^).Y);
  EntryContextOffset = PtrUInt(@TAntApiEntry(nil^).Context);
{$if SizeOf(TAIInfo) <> 776}{$error TAIInfo must be 776 bytes}{$endif}
{$if AIInfoExtra1Offset <> 256}{$error TAIInfo.Extra1 at 256}{$endif}
{$if AIInfoExtraNumberOffset <> 512}{$error TAIInfo.ExtraNumber at 512}{$endif}
{$if AIInfoExtra2Offset <> 520}{$error TAIInfo.Extra2 at 520}{$endif}
{$if SizeOf(TAntMemory) <> 128}{$error TAntMemory must be 128 bytes}{$endif}
{$if SizeOf(TCell) <> 8}{$error TCell must be 8 bytes}{$endif}
{$if CellYOffset <> 4}{$error TCell.Y at 4}{$endif}
{$if SizeOf(TAntApiEntry) <> 2 * SizeOf(Pointer)}{$error TAntApiEntry must be two pointers}{$endif}
{$if EntryContextOffset <> SizeOf(Pointer)}{$error TAntApiEntry.Context second}{$endif}
{$if SizeOf(TAntApi) <> ApiSlots * 2 * SizeOf(Pointer)}{$error TAntApi must be 32 entries}{$endif}
{$ifdef CPUX86_64}
{$if SizeOf(TAntApi) <> 512}{$error TAntApi must be 512 bytes}{$endif}
{$endif}

procedure MoveForward(const Api: TAntApi);
begin
  TAntOpVoid(Api.Entries[SlotMoveForward].Code)(Api.Entries[SlotMoveForward].Context);
end;

procedure EatFood(const Api: TAntApi; Amount: LongInt);
begin
  TAntOpVoidInt(Api.Entries[SlotEatFood].Code)(Api.Entries[SlotEatFood].Context, Amount);
end;

procedure CutWeed(const Api: TAntApi; Amount: LongInt);
begin
  TAntOpVoidInt(Api.Entries[SlotCutWeed].Code)(Api.Entries[SlotCutWeed].Context, Amount);
end;

procedure LayEgg(const Api: TAntApi; Amount: LongInt; const Memory: TAntMemory);
begin
  TAntOpLayEgg(Api.Entries[SlotLayEgg].Code)(Api.Entries[SlotLayEgg].Context, Amount, @Memory);
end;

function FoodAt(const Api: TAntApi; Side, Ahead: LongInt): LongInt;
begin
  Result := TAntOpIntIntInt(Api.Entries[SlotFoodAt].Code)(Api.Entries[SlotFoodAt].Context,
    Side, Ahead);
end;

function WeedAt(const Api: TAntApi; Side, Ahead: LongInt): LongInt;
begin
  Result := TAntOpIntIntInt(Api.Entries[SlotWeedAt].Code)(Api.Entries[SlotWeedAt].Context,
    Side, Ahead);
end;

function AntAt(const Api: TAntApi; Side, Ahead: LongInt): LongInt;
begin
  Result := TAntOpIntIntInt(Api.Entries[SlotAntAt].Code)(Api.Entries[SlotAntAt].Context,
    Side, Ahead);
end;

function ScentAt(const Api: TAntApi; Side, Ahead: LongInt): Byte;
begin
  Result := TAntOpByteIntInt(Api.Entries[SlotScentAt].Code)(Api.Entries[SlotScentAt].Context,
    Side, Ahead);
end;

function NearestScentDistance(const Api: TAntApi): LongInt;
begin
  Result := TAntOpInt(Api.Entries[SlotNearestScentDistance].Code)(
    Api.Entries[SlotNearestScentDistance].Context);
end;

function GetHome(const Api: TAntApi): TCell;
begin
  Result.X := 0;
  Result.Y := 0;
  TAntOpVoidCellOut(Api.Entries[SlotGetHome].Code)(Api.Entries[SlotGetHome].Context, @Result);
end;

function DirectionOf(const Api: TAntApi; const Point: TCell): Byte;
begin
  Result := TAntOpByteCell(Api.Entries[SlotDirectionOf].Code)(
    Api.Entries[SlotDirectionOf].Context, @Point);
end;

function DistanceTo(const Api: TAntApi; const Point: TCell): LongInt;
begin
  Result := TAntOpIntCell(Api.Entries[SlotDistanceTo].Code)(Api.Entries[SlotDistanceTo].Context,
    @Point);
end;

procedure FaceNorth(const Api: TAntApi);
begin
  TAntOpVoid(Api.Entries[SlotFaceNorth].Code)(Api.Entries[SlotFaceNorth].Context);
end;

procedure FaceEast(const Api: TAntApi);
begin
  TAntOpVoid(Api.Entries[SlotFaceEast].Code)(Api.Entries[SlotFaceEast].Context);
end;

procedure FaceSouth(const Api: TAntApi);
begin
  TAntOpVoid(Api.Entries[SlotFaceSouth].Code)(Api.Entries[SlotFaceSouth].Context);
end;

procedure FaceWest(const Api: TAntApi);
begin
  TAntOpVoid(Api.Entries[SlotFaceWest].Code)(Api.Entries[SlotFaceWest].Context);
end;

procedure SetDirection(const Api: TAntApi; Direction: Byte);
begin
  TAntOpVoidByte(Api.Entries[SlotSetDirection].Code)(Api.Entries[SlotSetDirection].Context,
    Direction);
end;

procedure TurnLeft(const Api: TAntApi);
begin
  TAntOpVoid(Api.Entries[SlotTurnLeft].Code)(Api.Entries[SlotTurnLeft].Context);
end;

procedure TurnRight(const Api: TAntApi);
begin
  TAntOpVoid(Api.Entries[SlotTurnRight].Code)(Api.Entries[SlotTurnRight].Context);
end;

function FaceHome(const Api: TAntApi): Byte;
begin
  Result := TAntOpByte(Api.Entries[SlotFaceHome].Code)(Api.Entries[SlotFaceHome].Context);
end;

function GetDirection(const Api: TAntApi): Byte;
begin
  Result := TAntOpByte(Api.Entries[SlotGetDirection].Code)(Api.Entries[SlotGetDirection].Context);
end;

procedure IncreaseAggression(const Api: TAntApi);
begin
  TAntOpVoid(Api.Entries[SlotIncreaseAggression].Code)(
    Api.Entries[SlotIncreaseAggression].Context);
end;

procedure DecreaseAggression(const Api: TAntApi);
begin
  TAntOpVoid(Api.Entries[SlotDecreaseAggression].Code)(
    Api.Entries[SlotDecreaseAggression].Context);
end;

function GetAggression(const Api: TAntApi): LongInt;
begin
  Result := TAntOpInt(Api.Entries[SlotGetAggression].Code)(Api.Entries[SlotGetAggression].Context);
end;

function GetEnergy(const Api: TAntApi): LongInt;
begin
  Result := TAntOpInt(Api.Entries[SlotGetEnergy].Code)(Api.Entries[SlotGetEnergy].Context);
end;

procedure DropScent(const Api: TAntApi; Scent: Byte);
begin
  TAntOpVoidByte(Api.Entries[SlotDropScent].Code)(Api.Entries[SlotDropScent].Context, Scent);
end;

procedure LogMessage(const Api: TAntApi; const Text: ShortString);
begin
  TAntOpText(Api.Entries[SlotLogMessage].Code)(Api.Entries[SlotLogMessage].Context, @Text);
end;

end.

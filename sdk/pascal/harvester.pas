{ Harvester: a sample colony written in Free Pascal.

  Each ant, once a frame:
    1. steps off the cell where it has just laid an egg (an egg hatches only
       onto a free cell);
    2. lays an egg when it has energy to spare;
    3. eats the food it stands on down to 1, but leaves a cell richer than
       all eight of its neighbours: the land around grows back from it;
    4. otherwise heads for the food most worth the walk within a few steps,
       or keeps walking mostly straight on, turning home once it is too far
       away.
  It never steps onto another ant, and raises its aggression while a foreign
  ant is next to it and it has energy to defend. }
library Harvester;

{$mode objfpc}{$H-}
{$include formicor_conventions.inc}

uses
  Formicor;

const
  LayEnergy = 900;     { lays an egg from this energy on }
  EggAmount = 200;     { the egg gets 0.8 of it }
  MinBite = 10;        { food worth stopping for }
  StepCost = 12;       { food one step of the way is worth }
  Sight = 3;           { looks for food this many steps around }
  HomeRange = 22;      { beyond this distance it walks home }
  DefendEnergy = 400;  { bristles only with this much energy ... }
  AlarmedAggression = 3;

  { The four neighbours as (side, ahead), by quarter turns from the facing. }
  NeighbourSide: array[0..3] of LongInt = (0, 1, 0, -1);
  NeighbourAhead: array[0..3] of LongInt = (1, 0, -1, 0);

type
  { What an ant remembers, kept in the first bytes of its block. }
  THarvesterMemory = packed record
    Started: Byte;
    LeaveCell: Byte;
    Random: LongWord;
  end;

{ xorshift32 over the state kept in the block: the same arena seed repeats
  the same match. }
function NextRandom(var Memory: THarvesterMemory): LongWord;
var
  X: LongWord;
begin
  X := Memory.Random;
  X := X xor (X shl 13);
  X := X xor (X shr 17);
  X := X xor (X shl 5);
  Memory.Random := X;
  Result := X;
end;

{ A cell richer than each of its eight neighbours: the seed the land around
  grows back from. }
function IsSeedCell(const Api: TAntApi; Side, Ahead, Food: LongInt): Boolean;
var
  DX, DY: LongInt;
begin
  for DX := -1 to 1 do
    for DY := -1 to 1 do
      if ((DX <> 0) or (DY <> 0)) and (FoodAt(Api, Side + DX, Ahead + DY) >= Food) then
        Exit(False);
  Result := True;
end;

function IsEdible(const Api: TAntApi; Side, Ahead: LongInt): Boolean;
var
  Food: LongInt;
begin
  Food := FoodAt(Api, Side, Ahead);
  Result := (Food >= MinBite) and not IsSeedCell(Api, Side, Ahead, Food);
end;

function TryEat(const Api: TAntApi): Boolean;
begin
  Result := IsEdible(Api, 0, 0);
  if Result then
    EatFood(Api, FoodAt(Api, 0, 0) - 1);
end;

{ The quarter turn toward the free edible cell within sight most worth the
  walk, or -1 if there is none. }
function TurnToFood(const Api: TAntApi; var Memory: THarvesterMemory): Integer;
var
  Side, Ahead, Steps, Worth, BestWorth: LongInt;
begin
  Result := -1;
  BestWorth := 0;
  for Side := -Sight to Sight do
    for Ahead := -Sight to Sight do
    begin
      Steps := Abs(Side) + Abs(Ahead);
      if (Steps = 0) or (Steps > Sight) or (AntAt(Api, Side, Ahead) <> -1) then
        Continue;
      Worth := FoodAt(Api, Side, Ahead) - StepCost * Steps + LongInt(NextRandom(Memory) mod 8);
      if (Worth > BestWorth) and IsEdible(Api, Side, Ahead) then
      begin
        BestWorth := Worth;
        { Along the longer axis first. }
        if Abs(Ahead) >= Abs(Side) then
          Result := Ord(Ahead < 0) * 2
        else
          Result := 1 + Ord(Side < 0) * 2;
      end;
    end;
end;

{ Turns by Turn quarter turns and steps forward if that cell holds no ant. }
function TryStep(const Api: TAntApi; Turn: Integer): Boolean;
begin
  Result := AntAt(Api, NeighbourSide[Turn], NeighbourAhead[Turn]) = -1;
  if Result then
  begin
    SetDirection(Api, (GetDirection(Api) + Turn) and 3);
    MoveForward(Api);
  end;
end;

{ How much the ant wants the neighbour at Turn: mostly straight on, and
  toward Preferred (a direction, or -1 for none). }
function NeighbourScore(const Api: TAntApi; var Memory: THarvesterMemory; Turn: Integer;
  Preferred: LongInt): LongInt;
const
  TurnBonus: array[0..3] of LongInt = (12, 0, -30, 0);
begin
  if AntAt(Api, NeighbourSide[Turn], NeighbourAhead[Turn]) <> -1 then
    Exit(-100000);
  Result := LongInt(NextRandom(Memory) mod 24) + TurnBonus[Turn];
  if (Preferred >= 0) and (((GetDirection(Api) + Turn) and 3) = Preferred) then
    Result := Result + 1000;
end;

procedure Walk(const Api: TAntApi; var Memory: THarvesterMemory);
var
  Preferred, Score, BestScore: LongInt;
  Turn, Best: Integer;
begin
  Memory.LeaveCell := 0;
  Preferred := -1;
  if DistanceTo(Api, GetHome(Api)) > HomeRange then
    Preferred := DirectionOf(Api, GetHome(Api))
  else
  begin
    Best := TurnToFood(Api, Memory);
    if (Best >= 0) and TryStep(Api, Best) then
      Exit;
  end;
  Best := -1;
  BestScore := -100000;
  for Turn := 0 to 3 do
  begin
    Score := NeighbourScore(Api, Memory, Turn, Preferred);
    if Score > BestScore then
    begin
      Best := Turn;
      BestScore := Score;
    end;
  end;
  if Best >= 0 then
    TryStep(Api, Best);
end;

procedure LayEggHere(const Api: TAntApi; var Memory: THarvesterMemory);
var
  Child: THarvesterMemory;
  Block: TAntMemory;
begin
  Child.Started := 1;
  Child.LeaveCell := 1; { another egg may lie under the hatchling }
  Child.Random := NextRandom(Memory) or 1;
  FillChar(Block, SizeOf(Block), 0);
  Move(Child, Block.Bytes[0], SizeOf(Child));
  LayEgg(Api, EggAmount, Block);
  Memory.LeaveCell := 1;
end;

function ForeignAntNextTo(const Api: TAntApi): Boolean;
var
  Turn: Integer;
begin
  for Turn := 0 to 3 do
    if AntAt(Api, NeighbourSide[Turn], NeighbourAhead[Turn]) > 0 then
      Exit(True);
  Result := False;
end;

{ One change of aggression toward Wanted. }
procedure AdjustAggression(const Api: TAntApi; Wanted: LongInt);
var
  Aggression: LongInt;
begin
  Aggression := GetAggression(Api);
  if Aggression < Wanted then
    IncreaseAggression(Api)
  else if Aggression > Wanted then
    DecreaseAggression(Api);
end;

procedure ExecAI(Api: TAntApi; Memory: PAntMemory); FORMICOR_PLUGIN_CALL;
var
  State: THarvesterMemory;
  Energy: LongInt;
begin
  Move(Memory^.Bytes[0], State, SizeOf(State));
  Energy := GetEnergy(Api);
  if State.Started = 0 then
  begin
    State.Started := 1;
    State.LeaveCell := 0;
    State.Random := (LongWord(Energy) * 2654435761) xor $9E3779B9 or 1;
  end;
  if (Energy >= DefendEnergy) and ForeignAntNextTo(Api) then
    AdjustAggression(Api, AlarmedAggression)
  else
    AdjustAggression(Api, 1);

  if State.LeaveCell <> 0 then
    Walk(Api, State)
  else if Energy >= LayEnergy then
    LayEggHere(Api, State)
  else if not TryEat(Api) then
    Walk(Api, State);
  Move(State, Memory^.Bytes[0], SizeOf(State));
end;

procedure AIInfo(Info: PAIInfo); FORMICOR_PLUGIN_CALL;
begin
  Info^.Name := 'Harvester';
  Info^.Extra1 := 'Grazes around its home, sparing the richest cells';
end;

exports
  ExecAI,
  AIInfo;

end.

(* sort.pas - reads numbers and prints them in ascending order. *)
program SortNumbers;

const
	MaxItems = 100;

type
	Items = array[1..MaxItems] of Integer;

var
	Data: Items;
	Count: Integer;

(** Reading *)

procedure ReadItems(var A: Items; var N: Integer);
var
	Value: Integer;
begin
	N := 0;
	while not Eof and (N < MaxItems) do
	begin
		ReadLn(Value);
		N := N + 1;
		A[N] := Value
	end
end;

(** Sorting *)

{ Insertion sort: quick enough for a hundred numbers, and it keeps equal values in the order they were read. }
procedure SortItems(var A: Items; N: Integer);
var
	I, J, Key: Integer;
begin
	for I := 2 to N do
	begin
		Key := A[I];
		J := I - 1;
		while (J >= 1) and (A[J] > Key) do
		begin
			A[J + 1] := A[J];
			J := J - 1
		end;
		A[J + 1] := Key
	end
end;

(*! Main program *)

begin
	ReadItems(Data, Count);
	SortItems(Data, Count);
	for Count := 1 to Count do
		WriteLn(Data[Count])
end.

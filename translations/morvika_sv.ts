<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv" sourcelanguage="en">
<context>
    <name>Alarm</name>
    <message>
        <source>Cooling flow through VX1 low</source>
        <translation>Lågt kylvattenflöde genom VX1</translation>
    </message>
    <message>
        <source>P1 commanded to run but gives no flow</source>
        <translation>P1 ska gå men ger inget flöde</translation>
    </message>
    <message>
        <source>Pressure after P1 (N3) high</source>
        <translation>Högt tryck efter P1 (N3)</translation>
    </message>
    <message>
        <source>Pressure drop across VX1 high</source>
        <translation>Högt tryckfall över VX1</translation>
    </message>
    <message>
        <source>F1 dirty and no backflush under way</source>
        <translation>F1 smutsigt och ingen backspolning pågår</translation>
    </message>
    <message>
        <source>F1 dirty: backflush due</source>
        <translation>F1 smutsigt: backspolning behövs</translation>
    </message>
    <message>
        <source>V1 does not follow its command</source>
        <translation>V1 följer inte kommandot</translation>
    </message>
    <message>
        <source>V1 passes flow while closed</source>
        <translation>V1 släpper igenom flöde i stängt läge</translation>
    </message>
    <message>
        <source>V2 does not follow its command</source>
        <translation>V2 följer inte kommandot</translation>
    </message>
    <message>
        <source>V2 passes flow while closed</source>
        <translation>V2 släpper igenom flöde i stängt läge</translation>
    </message>
    <message>
        <source>V3 does not follow its command</source>
        <translation>V3 följer inte kommandot</translation>
    </message>
    <message>
        <source>V3 passes flow while closed</source>
        <translation>V3 släpper igenom flöde i stängt läge</translation>
    </message>
    <message>
        <source>V4 does not follow its command</source>
        <translation>V4 följer inte kommandot</translation>
    </message>
    <message>
        <source>V4 passes flow while closed</source>
        <translation>V4 släpper igenom flöde i stängt läge</translation>
    </message>
    <message>
        <source>V5 does not follow its command</source>
        <translation>V5 följer inte kommandot</translation>
    </message>
    <message>
        <source>V5 passes flow while closed</source>
        <translation>V5 släpper igenom flöde i stängt läge</translation>
    </message>
    <message>
        <source>The valve&apos;s opening stays away from its last command: it may be stuck or slow (a fault). The command may be yours or come from the filter&apos;s automatic backflush, which opens and closes V2, V4 and V5 by itself.</source>
        <translation>Ventilens öppning stannar borta från dess senaste order: den kan ha fastnat eller gå trögt (ett fel). Ordern kan vara din eller komma från filtrets automatiska backspolning, som själv öppnar och stänger V2, V4 och V5.</translation>
    </message>
    <message>
        <source>Compare the valve&apos;s opening (vpos) with what it should be and command it again. If it still does not move, tell the instructor, and lead the water another way if there is one.</source>
        <translation>Jämför ventilens öppning (vpos) med vad den borde vara och ge ordern igen. Rör den sig ändå inte, säg till instruktören och led vattnet en annan väg om det finns någon.</translation>
    </message>
    <message>
        <source>The valve is closed but water still flows through it: it leaks (a fault) or does not close fully.</source>
        <translation>Ventilen är stängd men vatten strömmar ändå igenom: den läcker (ett fel) eller stänger inte helt.</translation>
    </message>
    <message>
        <source>Check that the valve&apos;s opening (vpos) is 0. If water still passes, tell the instructor; if the flow must stop, close another valve on the same line.</source>
        <translation>Kontrollera att ventilens öppning (vpos) är 0. Går vatten ändå igenom, säg till instruktören; måste flödet stoppas, stäng en annan ventil på samma ledning.</translation>
    </message>
    <message>
        <source>Too little cooling water reaches the heat exchanger VX1: a valve on the main line (V1, V2 or V3) is closed or closing, the pump runs slowly, or the filter F1 is dirty.</source>
        <translation>För lite kylvatten når värmeväxlaren VX1: en ventil på huvudledningen (V1, V2 eller V3) är stängd eller stänger, pumpen går långsamt eller filtret F1 är smutsigt.</translation>
    </message>
    <message>
        <source>Check that V1 and V3 are open, and V2 unless the filter is backflushing (V4 then carries the flow). If the filter&apos;s cleanliness is low, let its backflush run or backflush it by hand.</source>
        <translation>Kontrollera att V1 och V3 är öppna, och V2 om inte filtret backspolas (då tar V4 flödet). Är filtrets renhet låg, låt backspolningen gå eller backspola det för hand.</translation>
    </message>
    <message>
        <source>The pump has been started but moves almost no water: it has tripped (stopped by a fault), or the line through it is closed (V1, or V2 and V4 both).</source>
        <translation>Pumpen är startad men flyttar nästan inget vatten: den har löst ut (stoppats av ett fel), eller så är ledningen genom den stängd (V1, eller både V2 och V4).</translation>
    </message>
    <message>
        <source>Look at the pump&apos;s speed: if it is 0, the pump has stopped; tell the instructor. Otherwise open the closed valve of the main line.</source>
        <translation>Titta på pumpens varvtal (speed): är det 0 har pumpen stannat; säg till instruktören. Annars öppna den stängda ventilen på huvudledningen.</translation>
    </message>
    <message>
        <source>The water after the pump has nowhere to go: a valve after the pump is closed (V3, or V2 while V4 is closed too).</source>
        <translation>Vattnet efter pumpen kommer ingenstans: en ventil efter pumpen är stängd (V3, eller V2 medan också V4 är stängd).</translation>
    </message>
    <message>
        <source>Open the valve that closes the line, or stop the pump until the line is open again.</source>
        <translation>Öppna ventilen som stänger ledningen, eller stoppa pumpen tills ledningen är öppen igen.</translation>
    </message>
    <message>
        <source>The pressure falls across the heat exchanger VX1 more than it should: the line after VX1 is being closed or switched over (as at the start of a backflush), or more water than usual is pushed through it.</source>
        <translation>Trycket faller mer än det borde över värmeväxlaren VX1: ledningen efter VX1 stängs eller kopplas om (som när en backspolning börjar), eller så pressas mer vatten än vanligt igenom den.</translation>
    </message>
    <message>
        <source>Wait a few seconds: a switch-over passes by itself. If the alarm stays, check the valves after VX1 (V2, V4 and V3) and open one that was closed by mistake.</source>
        <translation>Vänta några sekunder: en omkoppling går över av sig själv. Står larmet kvar, kontrollera ventilerna efter VX1 (V2, V4 och V3) och öppna den som stängts av misstag.</translation>
    </message>
    <message>
        <source>The filter is very dirty (cleanliness below 0.18) and its automatic backflush has not started: the automatic backflush may be out of order.</source>
        <translation>Filtret är mycket smutsigt (renhet under 0,18) och dess automatiska backspolning har inte startat: den automatiska backspolningen kan vara ur funktion.</translation>
    </message>
    <message>
        <source>Backflush the filter by hand: open V4 and V5, then close V2. Once its cleanliness is back near 1, open V2 and close V4 and V5.</source>
        <translation>Backspola filtret för hand: öppna V4 och V5, stäng sedan V2. När renheten är nära 1 igen, öppna V2 och stäng V4 och V5.</translation>
    </message>
    <message>
        <source>The filter&apos;s cleanliness is below 0.5: the water running through the filter slowly dirties it. This is normal; the warning &quot;Rensa&quot; blinks at the same time.</source>
        <translation>Filtrets renhet är under 0,5: vattnet som går genom filtret smutsar långsamt ner det. Det är normalt; varningen &quot;Rensa&quot; blinkar samtidigt.</translation>
    </message>
    <message>
        <source>Nothing yet: below 0.2 the filter backflushes itself (V4 and V5 open and V2 closes for about half a minute). Acknowledge the alarm and watch that the backflush starts.</source>
        <translation>Inget ännu: under 0,2 backspolar filtret sig självt (V4 och V5 öppnar och V2 stänger i ungefär en halv minut). Kvittera larmet och se efter att backspolningen startar.</translation>
    </message>
</context>
<context>
    <name>CheckFigure</name>
    <message>
        <source>%1 s outside</source>
        <translation>%1 s utanför</translation>
    </message>
    <message>
        <source>not done</source>
        <translation>inte gjort</translation>
    </message>
    <message>
        <source>done at %1, after %2</source>
        <translation>gjort %1, efter %2</translation>
    </message>
    <message>
        <source>done at %1</source>
        <translation>gjort %1</translation>
    </message>
    <message>
        <source>, %1 came first at %2</source>
        <translation>, %1 kom först %2</translation>
    </message>
    <message>
        <source>holds at the end</source>
        <translation>gäller vid slutet</translation>
    </message>
    <message>
        <source>does not hold at the end</source>
        <translation>gäller inte vid slutet</translation>
    </message>
    <message>
        <source>holds now</source>
        <translation>gäller nu</translation>
    </message>
    <message>
        <source>does not hold now</source>
        <translation>gäller inte nu</translation>
    </message>
    <message>
        <source>never raised</source>
        <translation>aldrig utlöst</translation>
    </message>
    <message>
        <source>%1 of %2 in time</source>
        <translation>%1 av %2 i tid</translation>
    </message>
    <message>
        <source>, longest %1 s</source>
        <translation>, längst %1 s</translation>
    </message>
    <message>
        <source>, none acknowledged</source>
        <translation>, inget kvitterat</translation>
    </message>
    <message>
        <source>, one waiting</source>
        <translation>, ett väntar</translation>
    </message>
    <message>
        <source> from %1</source>
        <translation> från %1</translation>
    </message>
    <message>
        <source> until %1</source>
        <translation> till %1</translation>
    </message>
</context>
<context>
    <name>ClassServer</name>
    <message>
        <source>not a JSON object</source>
        <translation>inte ett JSON-objekt</translation>
    </message>
    <message>
        <source>unknown message type</source>
        <translation>okänd meddelandetyp</translation>
    </message>
    <message>
        <source>binary messages are not taken</source>
        <translation>binära meddelanden tas inte emot</translation>
    </message>
    <message>
        <source>join first</source>
        <translation>gå med i klassen först</translation>
    </message>
    <message>
        <source>already joined</source>
        <translation>redan med i klassen</translation>
    </message>
    <message>
        <source>more than %1 messages in a second: the connection is closed</source>
        <translation>fler än %1 meddelanden på en sekund: anslutningen stängs</translation>
    </message>
    <message>
        <source>wrong code</source>
        <translation>fel kod</translation>
    </message>
    <message>
        <source>unknown token</source>
        <translation>okänd nyckel</translation>
    </message>
    <message>
        <source>too many wrong codes: try again in %1 s</source>
        <translation>för många felaktiga koder: försök igen om %1 s</translation>
    </message>
    <message>
        <source>the name is taken</source>
        <translation>namnet är redan upptaget</translation>
    </message>
    <message>
        <source>the name is empty</source>
        <translation>namnet är tomt</translation>
    </message>
    <message>
        <source>the name is longer than %1 characters</source>
        <translation>namnet är längre än %1 tecken</translation>
    </message>
    <message>
        <source>the name holds the character U+%1, which does not show</source>
        <translation>namnet innehåller tecknet U+%1, som inte syns</translation>
    </message>
    <message>
        <source>another connection took this trainee over</source>
        <translation>en annan anslutning har tagit över den här eleven</translation>
    </message>
    <message>
        <source>the teacher removed you from the class</source>
        <translation>läraren har tagit bort dig från klassen</translation>
    </message>
    <message>
        <source>a command is a text of at most %1 characters</source>
        <translation>ett kommando är en text på högst %1 tecken</translation>
    </message>
    <message>
        <source>the lesson is over</source>
        <translation>lektionen är slut</translation>
    </message>
    <message>
        <source>a command is given without its step, e.g. &apos;open:P1&apos;</source>
        <translation>ett kommando ges utan steg, t.ex. &apos;open:P1&apos;</translation>
    </message>
    <message>
        <source>malfunctions are the instructor&apos;s, not the trainee&apos;s</source>
        <translation>felfunktioner läggs in av instruktören, inte av eleven</translation>
    </message>
    <message>
        <source>unknown alarm %1</source>
        <translation>okänt larm %1</translation>
    </message>
    <message>
        <source>a press is at whole pixels x and y of the %1 x %2 picture</source>
        <translation>ett tryck anges i hela bildpunkter x och y inom bilden på %1 x %2</translation>
    </message>
</context>
<context>
    <name>Command</name>
    <message>
        <source>unknown component %1, expected V1 to V5 or P1</source>
        <translation>okänd komponent %1; välj V1 till V5 eller P1</translation>
    </message>
    <message>
        <source>bad value %1, expected a number in [0.1, 1.0]</source>
        <translation>felaktigt värde %1; ange ett tal från 0,1 till 1,0</translation>
    </message>
    <message>
        <source>repair:all takes no kind</source>
        <translation>repair:all tar ingen felfunktion</translation>
    </message>
    <message>
        <source>unknown target %1, expected V1 to V5, P1, F1, VX1, a shown value such as N3.tryck, or all</source>
        <translation>okänt mål %1; välj V1 till V5, P1, F1, VX1, ett visat värde som N3.tryck, eller all</translation>
    </message>
    <message>
        <source>expected S:fail:TARGET:KIND or S:fail:TARGET:KIND:VALUE</source>
        <translation>kommandot ska ha formen S:fail:TARGET:KIND eller S:fail:TARGET:KIND:VALUE</translation>
    </message>
    <message>
        <source>expected S:repair:TARGET or S:repair:TARGET:KIND</source>
        <translation>kommandot ska ha formen S:repair:TARGET eller S:repair:TARGET:KIND</translation>
    </message>
    <message>
        <source>unknown malfunction %1, expected stuck, leak, slow, trip, worn, fouling, nobackflush, frozen or bias</source>
        <translation>okänd felfunktion %1; välj stuck, leak, slow, trip, worn, fouling, nobackflush, frozen eller bias</translation>
    </message>
    <message>
        <source>%1 needs a value: S:fail:TARGET:%2:VALUE</source>
        <translation>felfunktionen %1 behöver ett värde: S:fail:TARGET:%2:VALUE</translation>
    </message>
    <message>
        <source>%1 takes no value: S:fail:TARGET:%2</source>
        <translation>felfunktionen %1 tar inget värde: S:fail:TARGET:%2</translation>
    </message>
    <message>
        <source>bad value %1, expected a number</source>
        <translation>felaktigt värde %1; ange ett tal</translation>
    </message>
    <message>
        <source>bad alarm tag %1, expected a tag such as F1-DIRTY, or all</source>
        <translation>ogiltig larmbeteckning %1; ange en beteckning som F1-DIRTY, eller all</translation>
    </message>
    <message>
        <source>bad alarm tag %1, expected a tag such as F1-DIRTY</source>
        <translation>ogiltig larmbeteckning %1; ange en beteckning som F1-DIRTY</translation>
    </message>
    <message>
        <source>bad shelving time, expected seconds from 0 to 28800</source>
        <translation>felaktig blockeringstid; ange sekunder från 0 till 28800</translation>
    </message>
    <message>
        <source>expected S:ack:TAG or S:ack:all</source>
        <translation>kommandot ska ha formen S:ack:TAG eller S:ack:all</translation>
    </message>
    <message>
        <source>expected S:shelve:TAG:SECONDS</source>
        <translation>kommandot ska ha formen S:shelve:TAG:SECONDS</translation>
    </message>
    <message>
        <source>bad value %1, expected seconds from 0 to 28800</source>
        <translation>felaktigt värde %1; ange sekunder från 0 till 28800</translation>
    </message>
    <message>
        <source>expected S:open:NAME, S:close:NAME or S:gt:NAME:VALUE</source>
        <translation>kommandot ska ha formen S:open:NAME, S:close:NAME eller S:gt:NAME:VALUE</translation>
    </message>
    <message>
        <source>bad time %1, expected m:ss or m:ss.s, e.g. 1:30 or 1:30.4</source>
        <translation>felaktig tid %1; skriv m:ss eller m:ss.s, till exempel 1:30 eller 1:30.4</translation>
    </message>
    <message>
        <source>bad step %1, expected a whole number, 0 or more</source>
        <translation>felaktigt steg %1; ange ett heltal, 0 eller större</translation>
    </message>
    <message>
        <source>unknown action %1, expected open, close, gt, fail, repair, ack or shelve</source>
        <translation>okänd åtgärd %1; välj open, close, gt, fail, repair, ack eller shelve</translation>
    </message>
    <message>
        <source>expected S:gt:NAME:VALUE</source>
        <translation>kommandot ska ha formen S:gt:NAME:VALUE</translation>
    </message>
    <message>
        <source>expected S:%1:NAME</source>
        <translation>kommandot ska ha formen S:%1:NAME</translation>
    </message>
</context>
<context>
    <name>FileProblem</name>
    <message>
        <source>not a regular file (a device, pipe or socket)</source>
        <translation>ingen vanlig fil (utan en enhet, en pipe eller en socket)</translation>
    </message>
    <message>
        <source>too large for %1 (over %2 KiB)</source>
        <translation>för stor för att vara %1 (över %2 KiB)</translation>
    </message>
    <message>
        <source>not a regular file (a device, pipe or socket); not replaced</source>
        <translation>ingen vanlig fil (utan en enhet, en pipe eller en socket); den ersattes inte</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>kan inte skriva %1: %2</translation>
    </message>
    <message>
        <source>a snapshot</source>
        <translation>en ögonblicksbild</translation>
    </message>
    <message>
        <source>a lesson</source>
        <translation>en lektion</translation>
    </message>
    <message>
        <source>a solution</source>
        <translation>en lösning</translation>
    </message>
</context>
<context>
    <name>Lesson</name>
    <message>
        <source>cannot read the lesson %1: %2</source>
        <translation>kan inte läsa lektionen %1: %2</translation>
    </message>
    <message>
        <source>cannot read the solution %1: %2</source>
        <translation>kan inte läsa lösningen %1: %2</translation>
    </message>
    <message>
        <source>cannot load the snapshot %1: %2</source>
        <translation>kan inte läsa in ögonblicksbilden %1: %2</translation>
    </message>
    <message>
        <source>a carriage return inside a line: lines must end in LF or CR LF</source>
        <translation>ett CR-tecken mitt i en rad: raderna ska sluta med LF eller CR LF</translation>
    </message>
    <message>
        <source>bad command %1: %2</source>
        <translation>felaktigt kommando %1: %2</translation>
    </message>
    <message>
        <source>the command %1 comes before the lesson&apos;s start (step %2)</source>
        <translation>kommandot %1 kommer före lektionens start (steg %2)</translation>
    </message>
    <message>
        <source>the command %1 names no alarm of the lesson: %2 is not one of its tags</source>
        <translation>kommandot %1 gäller inget av lektionens larm: %2 är inte en av dess beteckningar</translation>
    </message>
    <message>
        <source>nothing to save as a lesson: the plant has not run since the run began at %1</source>
        <translation>inget att spara som lektion: anläggningen har inte gått sedan körningen började vid %1</translation>
    </message>
</context>
<context>
    <name>Malfunction</name>
    <message>
        <source>stuck</source>
        <translation>fastnat</translation>
    </message>
    <message>
        <source>leak</source>
        <translation>läckage</translation>
    </message>
    <message>
        <source>slow</source>
        <translation>trög</translation>
    </message>
    <message>
        <source>trip</source>
        <translation>utlöst</translation>
    </message>
    <message>
        <source>worn</source>
        <translation>sliten</translation>
    </message>
    <message>
        <source>fouling</source>
        <translation>igensättning</translation>
    </message>
    <message>
        <source>nobackflush</source>
        <translation>ingen backspolning</translation>
    </message>
    <message>
        <source>frozen</source>
        <translation>låst</translation>
    </message>
    <message>
        <source>bias</source>
        <translation>förskjutning</translation>
    </message>
    <message>
        <source>unknown target %1, expected V1 to V5, P1, F1, VX1 or a shown value such as N3.tryck</source>
        <translation>okänt mål %1; välj V1 till V5, P1, F1, VX1 eller ett visat värde som N3.tryck</translation>
    </message>
    <message>
        <source>%1 takes %2, not %3</source>
        <translation>%1 kan få felfunktionen %2, inte %3</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 eller %2</translation>
    </message>
    <message>
        <source>%1, %2 or %3</source>
        <translation>%1, %2 eller %3</translation>
    </message>
    <message>
        <source>leak %1 is out of range: 0 &lt; X &lt;= 1</source>
        <translation>läckaget %1 ligger utanför det tillåtna området: 0 &lt; X &lt;= 1</translation>
    </message>
    <message>
        <source>slow %1 is out of range: K &gt;= 1</source>
        <translation>trögheten %1 ligger utanför det tillåtna området: K &gt;= 1</translation>
    </message>
    <message>
        <source>worn %1 is out of range: 0 &lt; K &lt; 1</source>
        <translation>slitaget %1 ligger utanför det tillåtna området: 0 &lt; K &lt; 1</translation>
    </message>
    <message>
        <source>fouling %1 of VX1 is out of range: 0 &lt; K &lt; 1</source>
        <translation>igensättningen %1 av VX1 ligger utanför det tillåtna området: 0 &lt; K &lt; 1</translation>
    </message>
    <message>
        <source>fouling %1 of F1 is out of range: K &gt; 0</source>
        <translation>igensättningen %1 av F1 ligger utanför det tillåtna området: K &gt; 0</translation>
    </message>
    <message>
        <source>bias %1 is not a finite number</source>
        <translation>förskjutningen %1 är inget ändligt tal</translation>
    </message>
</context>
<context>
    <name>PlantEvent</name>
    <message>
        <source>Malfunction: %1 %2</source>
        <translation>Felfunktion: %1 %2</translation>
    </message>
    <message>
        <source>Malfunction: %1 %2 %3</source>
        <translation>Felfunktion: %1 %2 %3</translation>
    </message>
    <message>
        <source>Repaired: every malfunction</source>
        <translation>Reparerat: alla felfunktioner</translation>
    </message>
    <message>
        <source>Repaired: %1</source>
        <translation>Reparerat: %1</translation>
    </message>
    <message>
        <source>Repaired: %1 %2</source>
        <translation>Reparerat: %1 %2</translation>
    </message>
    <message>
        <source>Alarm %1 raised: %2</source>
        <translation>Larm %1 utlöst: %2</translation>
    </message>
    <message>
        <source>Alarm %1 cleared: %2</source>
        <translation>Larm %1 återgått: %2</translation>
    </message>
    <message>
        <source>Alarm %1 acknowledged: %2</source>
        <translation>Larm %1 kvitterat: %2</translation>
    </message>
    <message>
        <source>Alarm %1 shelved for %2 s: %3</source>
        <translation>Larm %1 blockerat i %2 s: %3</translation>
    </message>
    <message>
        <source>Alarm %1 unshelved: %2</source>
        <translation>Larm %1 avblockerat: %2</translation>
    </message>
    <message>
        <source>All alarms acknowledged (%1)</source>
        <translation>Alla larm kvitterade (%1)</translation>
    </message>
    <message>
        <source>%1 opened</source>
        <translation>%1 öppnad</translation>
    </message>
    <message>
        <source>%1 closed</source>
        <translation>%1 stängd</translation>
    </message>
    <message>
        <source>%1 started</source>
        <translation>%1 startad</translation>
    </message>
    <message>
        <source>%1 stopped</source>
        <translation>%1 stoppad</translation>
    </message>
    <message>
        <source>%1 travel time set to %2</source>
        <translation>%1 gångtid ändrad till %2</translation>
    </message>
    <message>
        <source>Backflush: %1 opened</source>
        <translation>Backspolning: %1 öppnad</translation>
    </message>
    <message>
        <source>Backflush: %1 closed</source>
        <translation>Backspolning: %1 stängd</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>Look in:</source>
        <translation>Leta i:</translation>
    </message>
    <message>
        <source>Show </source>
        <translation>Visa </translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Morvika snapshots (*.morvika);;All files (*)</source>
        <translation>Morvika-ögonblicksbilder (*.morvika);;Alla filer (*)</translation>
    </message>
    <message>
        <source>Cannot save the snapshot %1: %2</source>
        <translation>Kan inte spara ögonblicksbilden %1: %2</translation>
    </message>
    <message>
        <source>Cannot load the snapshot %1: %2</source>
        <translation>Kan inte läsa in ögonblicksbilden %1: %2</translation>
    </message>
    <message>
        <source>Save snapshot</source>
        <translation>Spara ögonblicksbild</translation>
    </message>
    <message>
        <source>Load snapshot</source>
        <translation>Läs in ögonblicksbild</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Kan inte skriva %1: %2</translation>
    </message>
    <message>
        <source>the picture could not be made</source>
        <translation>bilden kunde inte skapas</translation>
    </message>
    <message>
        <source>Export history</source>
        <translation>Exportera historik</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>CSV-filer (*.csv);;Alla filer (*)</translation>
    </message>
    <message>
        <source>Save chart</source>
        <translation>Spara diagram</translation>
    </message>
    <message>
        <source>PNG pictures (*.png);;All files (*)</source>
        <translation>PNG-bilder (*.png);;Alla filer (*)</translation>
    </message>
    <message>
        <source>A trainee&apos;s plant is not put into a snapshot: its run must replay from its lesson&apos;s start. Go back to a backtrack point instead.</source>
        <translation>En elevs anläggning förs inte in i en ögonblicksbild: körningen måste kunna spelas upp från lektionens början. Backa till en tidpunkt i stället.</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Spara</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öppna</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Stäng</translation>
    </message>
</context>
<context>
    <name>Snapshot</name>
    <message>
        <source>the file is empty</source>
        <translation>filen är tom</translation>
    </message>
    <message>
        <source>the lines end in CR only (old Mac style); a snapshot&apos;s lines end in LF or CR LF</source>
        <translation>raderna slutar med bara CR (gammal Mac-stil); en ögonblicksbilds rader ska sluta med LF eller CR LF</translation>
    </message>
    <message>
        <source>the last line has no line end: the file is cut short</source>
        <translation>sista raden saknar radslut: filen är avklippt</translation>
    </message>
    <message>
        <source>not a Morvika snapshot: the first line is not %1 or %2</source>
        <translation>ingen ögonblicksbild från Morvika: första raden är varken %1 eller %2</translation>
    </message>
    <message>
        <source>unknown snapshot version %1; this program reads versions 1 to %2</source>
        <translation>okänd version %1 av ögonblicksbilden; programmet läser version 1 till %2</translation>
    </message>
    <message>
        <source>line %1: expected a field name, a blank and a value, not %2</source>
        <translation>rad %1: här ska stå ett fältnamn, ett blanksteg och ett värde, inte %2</translation>
    </message>
    <message>
        <source>line %1: expected &apos;alarm TAG STATE HELD SINCE SHELVED_UNTIL&apos;, not %2</source>
        <translation>rad %1: raden ska ha formen &apos;alarm TAG STATE HELD SINCE SHELVED_UNTIL&apos;, inte %2</translation>
    </message>
    <message>
        <source>line %1: bad alarm tag %2</source>
        <translation>rad %1: ogiltig larmbeteckning %2</translation>
    </message>
    <message>
        <source>line %1: unknown alarm state %2, expected normal, active, acknowledged or returned</source>
        <translation>rad %1: okänt larmtillstånd %2; tillståndet ska vara normal, active, acknowledged eller returned</translation>
    </message>
    <message>
        <source>line %1: bad alarm counts %2, expected the state and three whole numbers</source>
        <translation>rad %1: felaktiga larmvärden %2; efter tillståndet ska stå tre heltal</translation>
    </message>
    <message>
        <source>line %1: the alarm %2 is given twice</source>
        <translation>rad %1: larmet %2 står två gånger</translation>
    </message>
    <message>
        <source>line %1: expected &apos;fault TARGET KIND&apos; or &apos;fault TARGET KIND VALUE&apos;, not %2</source>
        <translation>rad %1: raden ska ha formen &apos;fault TARGET KIND&apos; eller &apos;fault TARGET KIND VALUE&apos;, inte %2</translation>
    </message>
    <message>
        <source>line %1: unknown malfunction %2</source>
        <translation>rad %1: okänd felfunktion %2</translation>
    </message>
    <message>
        <source>line %1: %2 needs a value</source>
        <translation>rad %1: felfunktionen %2 behöver ett värde</translation>
    </message>
    <message>
        <source>line %1: %2 takes no value</source>
        <translation>rad %1: felfunktionen %2 tar inget värde</translation>
    </message>
    <message>
        <source>line %1: the value %2 is not a finite number</source>
        <translation>rad %1: värdet %2 är inget ändligt tal</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>rad %1: %2</translation>
    </message>
    <message>
        <source>line %1: the malfunction %2 of %3 is given twice</source>
        <translation>rad %1: felfunktionen %2 på %3 står två gånger</translation>
    </message>
    <message>
        <source>line %1: bad armed command %2: %3</source>
        <translation>rad %1: felaktigt väntande kommando %2: %3</translation>
    </message>
    <message>
        <source>line %1: unknown field %2</source>
        <translation>rad %1: okänt fält %2</translation>
    </message>
    <message>
        <source>line %1: field %2 is given twice</source>
        <translation>rad %1: fältet %2 står två gånger</translation>
    </message>
    <message>
        <source>line %1: step %2 is not a whole number</source>
        <translation>rad %1: steget %2 är inget heltal</translation>
    </message>
    <message>
        <source>line %1: step %2 is beyond the last step a plant can reach (%3, a thousand years of plant time)</source>
        <translation>rad %1: steget %2 ligger bortom det sista steg en anläggning kan nå (%3, tusen år anläggningstid)</translation>
    </message>
    <message>
        <source>line %1: %2 must be 0 or 1, not %3</source>
        <translation>rad %1: %2 ska vara 0 eller 1, inte %3</translation>
    </message>
    <message>
        <source>line %1: %2 %3 is not a number</source>
        <translation>rad %1: %2 %3 är inget tal</translation>
    </message>
    <message>
        <source>line %1: %2 %3 is not a finite number</source>
        <translation>rad %1: %2 %3 är inget ändligt tal</translation>
    </message>
    <message>
        <source>line %1: %2 %3 is below %4</source>
        <translation>rad %1: %2 %3 är lägre än %4</translation>
    </message>
    <message>
        <source>line %1: %2 %3 is out of range [%4, %5]</source>
        <translation>rad %1: %2 %3 ligger utanför det tillåtna området, %4 till %5</translation>
    </message>
    <message>
        <source>field %1 is missing</source>
        <translation>fältet %1 saknas</translation>
    </message>
    <message>
        <source>%1 %2 is not the pressure of this fixed node, which the plant holds at %3</source>
        <translation>%1 %2 är inte trycket i den här fasta noden; anläggningen håller den på %3</translation>
    </message>
    <message>
        <source>line %1: the armed command at step %2 is not after the snapshot&apos;s step %3</source>
        <translation>rad %1: det väntande kommandot vid steg %2 kommer inte efter ögonblicksbildens steg %3</translation>
    </message>
    <message>
        <source>the alarm %1 has a state its steps cannot give at the snapshot&apos;s step %2</source>
        <translation>larmet %1 har ett tillstånd som inte går ihop med ögonblicksbildens steg %2</translation>
    </message>
</context>
<context>
    <name>SystemProblem</name>
    <message>
        <source>No such file or directory</source>
        <translation>Filen eller katalogen finns inte</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Åtkomst nekas</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Åtgärden är inte tillåten</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Är en katalog</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Är inte en katalog</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>Inget utrymme kvar på enheten</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Diskkvoten är överskriden</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Filsystemet är skrivskyddat</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>För många nivåer av symboliska länkar</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Filnamnet är för långt</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>In- eller utmatningsfel</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>Enheten eller resursen är upptagen</translation>
    </message>
</context>
<context>
    <name>TraineePage</name>
    <message>
        <source>Morvika – trainee</source>
        <translation>Morvika – elev</translation>
    </message>
    <message>
        <source>Join the class with the code your teacher gives you.</source>
        <translation>Gå med i klassen med koden som läraren ger dig.</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Kod</translation>
    </message>
    <message>
        <source>Your name</source>
        <translation>Ditt namn</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Gå med</translation>
    </message>
    <message>
        <source>Plant time</source>
        <translation>Anläggningstid</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starta</translation>
    </message>
    <message>
        <source>The lesson is over.</source>
        <translation>Lektionen är slut.</translation>
    </message>
    <message>
        <source>Alarms</source>
        <translation>Larm</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Prioritet</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Tid</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Beteckning</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Meddelande</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>No alarms</source>
        <translation>Inga larm</translation>
    </message>
    <message>
        <source>Acknowledge</source>
        <translation>Kvittera</translation>
    </message>
    <message>
        <source>Acknowledge all</source>
        <translation>Kvittera alla</translation>
    </message>
    <message>
        <source>Shelve 10 min</source>
        <translation>Blockera 10 min</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Meddelanden</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Ansluter…</translation>
    </message>
    <message>
        <source>Connection lost: joining again in %1 s</source>
        <translation>Anslutningen bröts: ansluter igen om %1 s</translation>
    </message>
    <message>
        <source>This trainee was taken over by another connection.</source>
        <translation>En annan anslutning har tagit över den här eleven.</translation>
    </message>
    <message>
        <source>The plant is frozen: read the task, then press Start.</source>
        <translation>Anläggningen står stilla: läs uppgiften och tryck sedan på Starta.</translation>
    </message>
    <message>
        <source>The lesson froze the plant: press Start to go on.</source>
        <translation>Lektionen har stoppat anläggningen: tryck på Starta för att fortsätta.</translation>
    </message>
    <message>
        <source>Score: %1 % (%2)</source>
        <translation>Resultat: %1 % (%2)</translation>
    </message>
    <message>
        <source>passed</source>
        <translation>godkänt</translation>
    </message>
    <message>
        <source>not passed</source>
        <translation>inte godkänt</translation>
    </message>
    <message>
        <source>%1: %2 of %3 points (%4)</source>
        <translation>%1: %2 av %3 poäng (%4)</translation>
    </message>
    <message>
        <source>▲ High</source>
        <translation>▲ Hög</translation>
    </message>
    <message>
        <source>◆ Medium</source>
        <translation>◆ Medel</translation>
    </message>
    <message>
        <source>● Low</source>
        <translation>● Låg</translation>
    </message>
    <message>
        <source>Unacknowledged</source>
        <translation>Okvitterat</translation>
    </message>
    <message>
        <source>Acknowledged</source>
        <translation>Kvitterat</translation>
    </message>
    <message>
        <source>Returned, unacknowledged</source>
        <translation>Återgått, okvitterat</translation>
    </message>
    <message>
        <source>Shelved</source>
        <translation>Blockerat</translation>
    </message>
    <message>
        <source>Likely cause: %1</source>
        <translation>Trolig orsak: %1</translation>
    </message>
    <message>
        <source>What to do: %1</source>
        <translation>Gör så här: %1</translation>
    </message>
    <message>
        <source>The class has ended. This page joins again by itself if your teacher resumes it.</source>
        <translation>Klassen har avslutats. Sidan ansluter igen av sig själv om läraren återupptar den.</translation>
    </message>
</context>
<context>
    <name>ui::AlarmPanel</name>
    <message>
        <source>▲ High</source>
        <translation>▲ Hög</translation>
    </message>
    <message>
        <source>◆ Medium</source>
        <translation>◆ Medel</translation>
    </message>
    <message>
        <source>● Low</source>
        <translation>● Låg</translation>
    </message>
    <message>
        <source>Unacknowledged</source>
        <translation>Okvitterat</translation>
    </message>
    <message>
        <source>Acknowledged</source>
        <translation>Kvitterat</translation>
    </message>
    <message>
        <source>Returned, unacknowledged</source>
        <translation>Återgått, okvitterat</translation>
    </message>
    <message>
        <source>Morvika – Alarms</source>
        <translation>Morvika – larm</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Prioritet</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Tid</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Beteckning</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Meddelande</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Acknowledge (Space)</source>
        <translation>Kvittera (mellanslag)</translation>
    </message>
    <message>
        <source>Acknowledge all (Ctrl+Space)</source>
        <translation>Kvittera alla (Ctrl+mellanslag)</translation>
    </message>
    <message>
        <source>Shelve 10 min (Ctrl+H)</source>
        <translation>Blockera 10 min (Ctrl+H)</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starta</translation>
    </message>
    <message>
        <source>Run the plant and begin the lesson</source>
        <translation>Kör anläggningen och börja lektionen</translation>
    </message>
    <message>
        <source>The lesson is over.</source>
        <translation>Lektionen är slut.</translation>
    </message>
    <message>
        <source>Score: %1 % (%2)</source>
        <translation>Resultat: %1 % (%2)</translation>
    </message>
    <message>
        <source>passed</source>
        <translation>godkänt</translation>
    </message>
    <message>
        <source>not passed</source>
        <translation>inte godkänt</translation>
    </message>
    <message>
        <source>%1: %2 of %3 points (%4)</source>
        <translation>%1: %2 av %3 poäng (%4)</translation>
    </message>
    <message>
        <source>The plant is frozen: read the task, then press Start.</source>
        <translation>Anläggningen står stilla: läs uppgiften och tryck sedan på Starta.</translation>
    </message>
    <message>
        <source>Plant time %1</source>
        <translation>Anläggningstid %1</translation>
    </message>
    <message>
        <source>Likely cause: %1</source>
        <translation>Trolig orsak: %1</translation>
    </message>
    <message>
        <source>What to do: %1</source>
        <translation>Gör så här: %1</translation>
    </message>
</context>
<context>
    <name>ui::AlarmSummary</name>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Active now</source>
        <translation>Aktiva nu</translation>
    </message>
    <message>
        <source>Unacknowledged</source>
        <translation>Okvitterade</translation>
    </message>
    <message>
        <source>Acknowledged</source>
        <translation>Kvitterade</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hög</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Medel</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Låg</translation>
    </message>
    <message>
        <source>Raised in this run:</source>
        <translation>Utlösta under körningen:</translation>
    </message>
    <message>
        <source>Per 10 minutes:</source>
        <translation>Per 10 minuter:</translation>
    </message>
    <message>
        <source>Busiest 10 minutes:</source>
        <translation>Flest på 10 minuter:</translation>
    </message>
    <message>
        <source>Longest flood (10 or more in 10 minutes):</source>
        <translation>Längsta larmflod (10 eller fler på 10 minuter):</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Larm</translation>
    </message>
    <message>
        <source>Raised at</source>
        <translation>Utlöst</translation>
    </message>
    <message>
        <source>Acknowledged after</source>
        <translation>Kvitterat efter</translation>
    </message>
    <message>
        <source>Waits for acknowledgement</source>
        <translation>Väntan på kvittering</translation>
    </message>
    <message>
        <source>not yet</source>
        <translation>inte ännu</translation>
    </message>
</context>
<context>
    <name>ui::ClassGridModel</name>
    <message>
        <source>away</source>
        <translation>borta</translation>
    </message>
    <message>
        <source>ended</source>
        <translation>slut</translation>
    </message>
    <message>
        <source>frozen by you</source>
        <translation>fryst av dig</translation>
    </message>
    <message>
        <source>reading the task</source>
        <translation>läser uppgiften</translation>
    </message>
    <message>
        <source>frozen by the lesson</source>
        <translation>fryst av lektionen</translation>
    </message>
    <message>
        <source>running</source>
        <translation>kör</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Passed, %1</source>
        <translation>Godkänd, %1</translation>
    </message>
    <message>
        <source>Failed, %1</source>
        <translation>Underkänd, %1</translation>
    </message>
    <message>
        <source>%1: %2, plant time %3 at %4</source>
        <translation>%1: %2, anläggningstid %3 vid %4</translation>
    </message>
</context>
<context>
    <name>ui::ClassTab</name>
    <message>
        <source>Lesson for the class</source>
        <translation>Lektion för klassen</translation>
    </message>
    <message>
        <source>Lessons (*.toml);;All files (*)</source>
        <translation>Lektioner (*.toml);;Alla filer (*)</translation>
    </message>
    <message>
        <source>Save the class&apos;s results in</source>
        <translation>Spara klassens resultat i</translation>
    </message>
    <message>
        <source>The lesson every trainee gets</source>
        <translation>Lektionen som varje elev får</translation>
    </message>
    <message>
        <source>The speed every trainee&apos;s plant runs at</source>
        <translation>Hastigheten som varje elevs anläggning kör i</translation>
    </message>
    <message>
        <source>Every network</source>
        <translation>Alla nätverk</translation>
    </message>
    <message>
        <source>This computer only</source>
        <translation>Bara den här datorn</translation>
    </message>
    <message>
        <source>Where the trainees may join from</source>
        <translation>Varifrån eleverna kan ansluta</translation>
    </message>
    <message>
        <source>any port</source>
        <translation>valfri port</translation>
    </message>
    <message>
        <source>The port the trainees&apos; browsers connect to</source>
        <translation>Porten som elevernas webbläsare ansluter till</translation>
    </message>
    <message>
        <source>Start class</source>
        <translation>Starta klassen</translation>
    </message>
    <message>
        <source>Start the class server: trainees can join from then on</source>
        <translation>Starta klassens server: därefter kan eleverna ansluta</translation>
    </message>
    <message>
        <source>Stop class</source>
        <translation>Avsluta klassen</translation>
    </message>
    <message>
        <source>Stop the class server: every trainee&apos;s plant ends</source>
        <translation>Stoppa klassens server: varje elevs anläggning avslutas</translation>
    </message>
    <message>
        <source>Lesson:</source>
        <translation>Lektion:</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>Hastighet:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Markera alla</translation>
    </message>
    <message>
        <source>Select every trainee</source>
        <translation>Markera varje elev</translation>
    </message>
    <message>
        <source>Start lesson</source>
        <translation>Starta lektionen</translation>
    </message>
    <message>
        <source>End the briefing, or go on after the lesson&apos;s freeze</source>
        <translation>Avsluta genomgången, eller fortsätt efter lektionens frysning</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Börja om</translation>
    </message>
    <message>
        <source>Put the plants back to the lesson&apos;s start</source>
        <translation>Ställ tillbaka anläggningarna till lektionens start</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>Frys</translation>
    </message>
    <message>
        <source>Freeze the plants</source>
        <translation>Frys anläggningarna</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Kör</translation>
    </message>
    <message>
        <source>Run the plants again</source>
        <translation>Kör anläggningarna igen</translation>
    </message>
    <message>
        <source>The speed of the plants selected</source>
        <translation>Hastigheten för de markerade anläggningarna</translation>
    </message>
    <message>
        <source>Give malfunction</source>
        <translation>Ge felfunktion</translation>
    </message>
    <message>
        <source>Start the malfunction now, or at the same plant time in every plant selected</source>
        <translation>Starta felfunktionen nu, eller vid samma anläggningstid i varje markerad anläggning</translation>
    </message>
    <message>
        <source>A message to the trainees selected</source>
        <translation>Ett meddelande till de markerade eleverna</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Skicka</translation>
    </message>
    <message>
        <source>Send the message</source>
        <translation>Skicka meddelandet</translation>
    </message>
    <message>
        <source>Remove…</source>
        <translation>Ta bort…</translation>
    </message>
    <message>
        <source>Remove the trainees selected from the class</source>
        <translation>Ta bort de markerade eleverna ur klassen</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Kontroll</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Poäng</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>Medel</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Spridning</translation>
    </message>
    <message>
        <source>Lowest – highest</source>
        <translation>Lägst – högst</translation>
    </message>
    <message>
        <source>Save results…</source>
        <translation>Spara resultat…</translation>
    </message>
    <message>
        <source>Write class.csv, each trainee&apos;s solution and debrief, and the class&apos;s save into a folder</source>
        <translation>Skriv class.csv, varje elevs lösning och genomgång och klassens sparade läge i en mapp</translation>
    </message>
    <message>
        <source>Resume the class saved in</source>
        <translation>Återuppta klassen som sparats i</translation>
    </message>
    <message>
        <source>Resume class…</source>
        <translation>Återuppta klass…</translation>
    </message>
    <message>
        <source>Bring back a class saved by the class server or by Save results…: its lesson, speed, code and every trainee</source>
        <translation>Ta tillbaka en klass som sparats av klassens server eller med Spara resultat…: dess lektion, hastighet, kod och varje elev</translation>
    </message>
    <message>
        <source>The class cannot be resumed: %1</source>
        <translation>Klassen kan inte återupptas: %1</translation>
    </message>
    <message>
        <source>Resume class</source>
        <translation>Återuppta klass</translation>
    </message>
    <message>
        <source>the saved class&apos;s lesson: %1</source>
        <translation>den sparade klassens lektion: %1</translation>
    </message>
    <message>
        <source>Resumed from %1 with the trainees saved there (%2): they rejoin with their name and the code.</source>
        <translation>Återupptagen från %1 med eleverna som sparats där (%2): de ansluter igen med sitt namn och koden.</translation>
    </message>
    <message>
        <source>no reason given</source>
        <translation>inget skäl angivet</translation>
    </message>
    <message>
        <source>The debriefs of the last save are still being written.</source>
        <translation>Genomgångarna från den senaste sparningen skrivs fortfarande.</translation>
    </message>
    <message>
        <source>Results saved in %1; writing the debriefs (%2 left)…</source>
        <translation>Resultaten sparade i %1; genomgångarna skrivs (%2 kvar)…</translation>
    </message>
    <message>
        <source>Results saved in %1, but some debriefs were not written: %2</source>
        <translation>Resultaten sparade i %1, men några genomgångar skrevs inte: %2</translation>
    </message>
    <message>
        <source>Results and debriefs saved in %1</source>
        <translation>Resultat och genomgångar sparade i %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Trainees</source>
        <translation>Elever</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Sammanfattning</translation>
    </message>
    <message>
        <source>No lesson: a cold plant</source>
        <translation>Ingen lektion: en kall anläggning</translation>
    </message>
    <message>
        <source>Other file…</source>
        <translation>Annan fil…</translation>
    </message>
    <message>
        <source>The lesson cannot be read: %1</source>
        <translation>Lektionen kan inte läsas: %1</translation>
    </message>
    <message>
        <source>The class cannot start: %1</source>
        <translation>Klassen kan inte starta: %1</translation>
    </message>
    <message>
        <source>Stop the class? Every trainee&apos;s plant ends, and results not saved are lost.</source>
        <translation>Avsluta klassen? Varje elevs anläggning avslutas, och resultat som inte sparats går förlorade.</translation>
    </message>
    <message>
        <source>Trainees open %1 in a browser</source>
        <translation>Eleverna öppnar %1 i en webbläsare</translation>
    </message>
    <message>
        <source> or </source>
        <translation> eller </translation>
    </message>
    <message>
        <source>Code: %1</source>
        <translation>Kod: %1</translation>
    </message>
    <message>
        <source>%1 chosen</source>
        <translation>%1 vald</translation>
    </message>
    <message>
        <source>%1 of %2 selected</source>
        <translation>%1 av %2 markerade</translation>
    </message>
    <message>
        <source>No plant got the malfunction: %1</source>
        <translation>Ingen anläggning fick felfunktionen: %1</translation>
    </message>
    <message>
        <source>The message was not sent: %1</source>
        <translation>Meddelandet skickades inte: %1</translation>
    </message>
    <message>
        <source>Remove %1 from the class? Their plant and results are gone.</source>
        <translation>Ta bort %1 ur klassen? Elevens anläggning och resultat försvinner.</translation>
    </message>
    <message>
        <source>Remove %1 trainees from the class? Their plants and results are gone.</source>
        <translation>Ta bort %1 elever ur klassen? Deras anläggningar och resultat försvinner.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Ta bort</translation>
    </message>
    <message>
        <source>The results were not saved: %1</source>
        <translation>Resultaten sparades inte: %1</translation>
    </message>
    <message>
        <source>± %1</source>
        <translation>± %1</translation>
    </message>
    <message>
        <source>%1 – %2</source>
        <translation>%1 – %2</translation>
    </message>
    <message>
        <source>Without a lesson there is nothing to score.</source>
        <translation>Utan lektion finns inget att poängsätta.</translation>
    </message>
    <message>
        <source>Score (%)</source>
        <translation>Poäng (%)</translation>
    </message>
    <message>
        <source>%1 trainees, %2 finished, %3 passed</source>
        <translation>%1 elever, %2 klara, %3 godkända</translation>
    </message>
    <message>
        <source>The class is not saved as it goes: %1</source>
        <translation>Klassen sparas inte under tiden: %1</translation>
    </message>
    <message>
        <source>The class could not be saved: %1</source>
        <translation>Klassen kunde inte sparas: %1</translation>
    </message>
    <message>
        <source>The debriefs are still being written (%1 left). Stop the class now? The debriefs not yet written are lost, and every trainee&apos;s plant ends.</source>
        <translation>Genomgångarna skrivs fortfarande (%1 kvar). Avsluta klassen nu? De genomgångar som inte är skrivna går förlorade, och varje elevs anläggning avslutas.</translation>
    </message>
    <message>
        <source>Stop the class? Every trainee&apos;s plant ends; the class is saved in its folder, from where Resume class… brings it back.</source>
        <translation>Avsluta klassen? Varje elevs anläggning avslutas; klassen sparas i sin mapp, varifrån Återuppta klass… tar tillbaka den.</translation>
    </message>
    <message>
        <source>%1 – trainee&apos;s plant</source>
        <translation>%1 – elevens anläggning</translation>
    </message>
    <message>
        <source>Saved every %1 s in %2, from where Resume class… brings it back after a crash.</source>
        <translation>Sparas var %1:e sekund i %2, varifrån Återuppta klass… tar tillbaka den efter en krasch.</translation>
    </message>
    <message>
        <source>The class was saved in %1 as it ended; Resume class… brings it back.</source>
        <translation>Klassen sparades i %1 när den avslutades; Återuppta klass… tar tillbaka den.</translation>
    </message>
    <message>
        <source>Close Morvika</source>
        <translation>Stäng Morvika</translation>
    </message>
    <message>
        <source>The debriefs are still being written (%1 left). Close the program now? The debriefs not yet written are lost, and the class ends.</source>
        <translation>Genomgångarna skrivs fortfarande (%1 kvar). Stänga programmet nu? De genomgångar som inte är skrivna går förlorade, och klassen avslutas.</translation>
    </message>
    <message>
        <source>Results saved in %1; the debriefs not yet written (%2) are lost: the class was stopped.</source>
        <translation>Resultaten sparades i %1; de genomgångar som inte var skrivna (%2) gick förlorade: klassen avslutades.</translation>
    </message>
</context>
<context>
    <name>ui::Debrief</name>
    <message>
        <source>abandoned</source>
        <translation>avbruten</translation>
    </message>
    <message>
        <source>not ended yet</source>
        <translation>inte avslutad ännu</translation>
    </message>
    <message>
        <source>PASSED</source>
        <translation>GODKÄND</translation>
    </message>
    <message>
        <source>FAILED</source>
        <translation>UNDERKÄND</translation>
    </message>
    <message>
        <source>Score: %1 % (%2 of %3 points; pass mark %4 %): %5</source>
        <translation>Resultat: %1 % (%2 av %3 poäng; gräns för godkänt %4 %): %5</translation>
    </message>
    <message>
        <source>Plant time %1 to %2</source>
        <translation>Anläggningstid %1 till %2</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>Kontroller</translation>
    </message>
    <message>
        <source>Trends</source>
        <translation>Trender</translation>
    </message>
    <message>
        <source>The lesson has no band checks.</source>
        <translation>Lektionen har inga kontroller av gränsband.</translation>
    </message>
    <message>
        <source>Alarms</source>
        <translation>Larm</translation>
    </message>
    <message>
        <source>Raised: %1; per 10 minutes: %2; most in 10 minutes: %3; longest flood: %4 s</source>
        <translation>Utlösta: %1; per 10 minuter: %2; flest på 10 minuter: %3; längsta larmflod: %4 s</translation>
    </message>
    <message>
        <source>%1 raised at %2, acknowledged after %3 s</source>
        <translation>%1 utlöst %2, kvitterat efter %3 s</translation>
    </message>
    <message>
        <source>%1 raised at %2, not acknowledged</source>
        <translation>%1 utlöst %2, inte kvitterat</translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation>Tidslinje</translation>
    </message>
    <message>
        <source>Message: %1</source>
        <translation>Meddelande: %1</translation>
    </message>
    <message>
        <source>%1  %2</source>
        <translation>%1  %2</translation>
    </message>
    <message>
        <source>%1  The lesson ended.</source>
        <translation>%1  Lektionen avslutades.</translation>
    </message>
    <message>
        <source>Trainee: %1    Date: %2</source>
        <translation>Elev: %1    Datum: %2</translation>
    </message>
    <message>
        <source>Speed: the plant did not run</source>
        <translation>Hastighet: anläggningen kördes inte</translation>
    </message>
    <message>
        <source>Speeds used: %1</source>
        <translation>Hastigheter som användes: %1</translation>
    </message>
    <message>
        <source>Cannot write the debrief %1: %2</source>
        <translation>Kan inte skriva genomgången %1: %2</translation>
    </message>
    <message>
        <source>no lesson was started</source>
        <translation>ingen lektion har startats</translation>
    </message>
    <message>
        <source>Debrief: %1</source>
        <translation>Genomgång: %1</translation>
    </message>
    <message>
        <source>the PDF cannot be started</source>
        <translation>PDF-filen kan inte påbörjas</translation>
    </message>
    <message>
        <source>the PDF could not be finished</source>
        <translation>PDF-filen kunde inte avslutas</translation>
    </message>
    <message>
        <source>the pressure %1</source>
        <translation>trycket %1</translation>
    </message>
    <message>
        <source>the flow %1</source>
        <translation>flödet %1</translation>
    </message>
    <message>
        <source>the speed %1</source>
        <translation>varvtalet %1</translation>
    </message>
    <message>
        <source>the opening %1</source>
        <translation>öppningen %1</translation>
    </message>
    <message>
        <source>the filter&apos;s cleanliness %1</source>
        <translation>filtrets renhet %1</translation>
    </message>
    <message>
        <source>the value %1</source>
        <translation>värdet %1</translation>
    </message>
    <message>
        <source>Pressure %1 (the model&apos;s unit)</source>
        <translation>Tryck %1 (modellens enhet)</translation>
    </message>
    <message>
        <source>Flow %1 (the model&apos;s unit)</source>
        <translation>Flöde %1 (modellens enhet)</translation>
    </message>
    <message>
        <source>Speed %1 (0 stopped, 1 full)</source>
        <translation>Varvtal %1 (0 stoppad, 1 fullt)</translation>
    </message>
    <message>
        <source>Opening %1 (0 closed, 1 open)</source>
        <translation>Öppning %1 (0 stängd, 1 öppen)</translation>
    </message>
    <message>
        <source>Cleanliness %1 (1 clean)</source>
        <translation>Renhet %1 (1 ren)</translation>
    </message>
    <message>
        <source>below</source>
        <translation>under</translation>
    </message>
    <message>
        <source>at most</source>
        <translation>högst</translation>
    </message>
    <message>
        <source>above</source>
        <translation>över</translation>
    </message>
    <message>
        <source>at least</source>
        <translation>minst</translation>
    </message>
    <message>
        <source>equal to</source>
        <translation>lika med</translation>
    </message>
    <message>
        <source>not equal to</source>
        <translation>skilt från</translation>
    </message>
    <message>
        <source>is at rest</source>
        <translation>är i vila</translation>
    </message>
    <message>
        <source>is raised and not acknowledged</source>
        <translation>är utlöst och inte kvitterat</translation>
    </message>
    <message>
        <source>is raised and acknowledged</source>
        <translation>är utlöst och kvitterat</translation>
    </message>
    <message>
        <source>has cleared but is not acknowledged</source>
        <translation>har återgått men är inte kvitterat</translation>
    </message>
    <message>
        <source>is raised</source>
        <translation>är utlöst</translation>
    </message>
    <message>
        <source>is not acknowledged</source>
        <translation>är inte kvitterat</translation>
    </message>
    <message>
        <source>is shelved</source>
        <translation>är blockerat</translation>
    </message>
    <message>
        <source>and</source>
        <translation>och</translation>
    </message>
    <message>
        <source>or</source>
        <translation>eller</translation>
    </message>
    <message>
        <source>the plant time in seconds</source>
        <translation>anläggningstiden i sekunder</translation>
    </message>
    <message>
        <source>the alarm %1</source>
        <translation>larmet %1</translation>
    </message>
    <message>
        <source>every alarm acknowledged</source>
        <translation>alla larm kvitterade</translation>
    </message>
    <message>
        <source>%1 between %2 and %3</source>
        <translation>%1 mellan %2 och %3</translation>
    </message>
    <message>
        <source>%1 at %2 or more</source>
        <translation>%1 på %2 eller mer</translation>
    </message>
    <message>
        <source>%1 at %2 or less</source>
        <translation>%1 på %2 eller mindre</translation>
    </message>
    <message>
        <source>Keep %1 from %2 to %3; deduction %4 for each second outside.</source>
        <translation>Håll %1 från %2 till %3; avdrag %4 för varje sekund utanför.</translation>
    </message>
    <message>
        <source>%1 by %2, and before %3.</source>
        <translation>%1 senast %2, och före %3.</translation>
    </message>
    <message>
        <source>%1 by %2.</source>
        <translation>%1 senast %2.</translation>
    </message>
    <message>
        <source>%1 before %2.</source>
        <translation>%1 före %2.</translation>
    </message>
    <message>
        <source>%1 at some time in the lesson.</source>
        <translation>%1 någon gång under lektionen.</translation>
    </message>
    <message>
        <source>At the end of the lesson: %1.</source>
        <translation>Vid lektionens slut: %1.</translation>
    </message>
    <message>
        <source>Each time the alarm %1 (%2) is raised, acknowledge it within %3 s.</source>
        <translation>Varje gång larmet %1 (%2) utlöses, kvittera det inom %3 s.</translation>
    </message>
    <message>
        <source>the trainee&apos;s command (a valve, the pump, an alarm)</source>
        <translation>elevens kommando (en ventil, pumpen, ett larm)</translation>
    </message>
    <message>
        <source>the filter&apos;s automatic backflush</source>
        <translation>filtrets automatiska backspolning</translation>
    </message>
    <message>
        <source>the lesson&apos;s malfunction, repair or command</source>
        <translation>lektionens felfunktion, reparation eller kommando</translation>
    </message>
    <message>
        <source>a malfunction or repair the instructor added</source>
        <translation>en felfunktion eller reparation som instruktören lade till</translation>
    </message>
    <message>
        <source>an alarm raised</source>
        <translation>ett larm utlöst</translation>
    </message>
    <message>
        <source>the band a check keeps the value within, its limits dashed</source>
        <translation>bandet som en kontroll håller värdet inom, dess gränser streckade</translation>
    </message>
    <message>
        <source>the value</source>
        <translation>värdet</translation>
    </message>
    <message>
        <source>Plant time (m:ss)</source>
        <translation>Anläggningstid (m:ss)</translation>
    </message>
    <message>
        <source>upper limit %1</source>
        <translation>övre gräns %1</translation>
    </message>
    <message>
        <source>lower limit %1</source>
        <translation>undre gräns %1</translation>
    </message>
    <message>
        <source>%1: %2 of %3 points</source>
        <translation>%1: %2 av %3 poäng</translation>
    </message>
    <message>
        <source>Measured: %1; deduction %2 points.</source>
        <translation>Uppmätt: %1; avdrag %2 poäng.</translation>
    </message>
    <message>
        <source>%1 (by the lesson)</source>
        <translation>%1 (av lektionen)</translation>
    </message>
    <message>
        <source>%1 (by the instructor)</source>
        <translation>%1 (av instruktören)</translation>
    </message>
    <message>
        <source>%1 (counted from %2 until %3)</source>
        <translation>%1 (räknat från %2 till %3)</translation>
    </message>
</context>
<context>
    <name>ui::EventRecorder</name>
    <message>
        <source>%1 (undone)</source>
        <translation>%1 (ångrad)</translation>
    </message>
    <message>
        <source>%1
Undone: the plant was put back to before it.</source>
        <translation>%1
Ångrad: anläggningen backades till före den.</translation>
    </message>
    <message>
        <source>Plant time</source>
        <translation>Anläggningstid</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>Klocktid</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Händelse</translation>
    </message>
    <message>
        <source>Log: %1</source>
        <translation>Logg: %1</translation>
    </message>
    <message>
        <source>Not in the log file: %1</source>
        <translation>Inte i loggfilen: %1</translation>
    </message>
</context>
<context>
    <name>ui::FaultChooser</name>
    <message>
        <source>now</source>
        <translation>nu</translation>
    </message>
    <message>
        <source>at plant time</source>
        <translation>vid anläggningstid</translation>
    </message>
    <message>
        <source>after a delay of</source>
        <translation>efter en fördröjning på</translation>
    </message>
    <message>
        <source>m:ss</source>
        <translation>m:ss</translation>
    </message>
    <message>
        <source>Write the plant time as minutes and seconds, m:ss.</source>
        <translation>Skriv anläggningstiden som minuter och sekunder, m:ss.</translation>
    </message>
    <message>
        <source>That plant time has passed.</source>
        <translation>Den anläggningstiden har redan passerats.</translation>
    </message>
</context>
<context>
    <name>ui::Form1</name>
    <message>
        <source>Instructor window</source>
        <translation>Instruktörsfönster</translation>
    </message>
    <message>
        <source>The instructor window cannot be opened: its library could not be loaded.
%1</source>
        <translation>Instruktörsfönstret kan inte öppnas: dess bibliotek kunde inte läsas in.
%1</translation>
    </message>
</context>
<context>
    <name>ui::InstructorWindow</name>
    <message>
        <source>Morvika – instructor</source>
        <translation>Morvika – instruktör</translation>
    </message>
    <message>
        <source>Trend values</source>
        <translation>Trendvärden</translation>
    </message>
    <message>
        <source>Export history…</source>
        <translation>Exportera historik…</translation>
    </message>
    <message>
        <source>Save the last hour of every value as CSV, as morvika-sim writes it</source>
        <translation>Spara den senaste timmen av varje värde som CSV, så som morvika-sim skriver den</translation>
    </message>
    <message>
        <source>Save chart…</source>
        <translation>Spara diagram…</translation>
    </message>
    <message>
        <source>Save the trends as a PNG picture</source>
        <translation>Spara trenderna som en PNG-bild</translation>
    </message>
    <message>
        <source>it is not open</source>
        <translation>den är inte öppen</translation>
    </message>
    <message>
        <source>The event log morvika.log is not being written (%1). This list still shows every event.</source>
        <translation>Händelseloggen morvika.log skrivs inte (%1). Listan visar ändå alla händelser.</translation>
    </message>
    <message>
        <source>Lesson</source>
        <translation>Lektion</translation>
    </message>
    <message>
        <source>The list keeps the last %1 events: %2 earlier ones are no longer listed. morvika.log keeps every command.</source>
        <translation>Listan behåller de senaste %1 händelserna: %2 tidigare visas inte längre. morvika.log behåller varje kommando.</translation>
    </message>
    <message>
        <source>Trends and events</source>
        <translation>Trender och händelser</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>Klass</translation>
    </message>
    <message>
        <source>These controls act on %1&apos;s plant. Your own plant goes on as it is; the tab Trends and events brings its controls back.</source>
        <translation>Reglagen verkar på %1s anläggning. Din egen anläggning går vidare som den är; fliken Trender och händelser ger tillbaka dess reglage.</translation>
    </message>
</context>
<context>
    <name>ui::LessonPanel</name>
    <message>
        <source>message: %1</source>
        <translation>meddelande: %1</translation>
    </message>
    <message>
        <source>freeze</source>
        <translation>frys</translation>
    </message>
    <message>
        <source>checkpoint %1</source>
        <translation>kontrollpunkt %1</translation>
    </message>
    <message>
        <source>Open lesson</source>
        <translation>Öppna lektion</translation>
    </message>
    <message>
        <source>Lessons (*.toml);;All files (*)</source>
        <translation>Lektioner (*.toml);;Alla filer (*)</translation>
    </message>
    <message>
        <source>The trainee&apos;s name:</source>
        <translation>Elevens namn:</translation>
    </message>
    <message>
        <source>When</source>
        <translation>När</translation>
    </message>
    <message>
        <source>What</source>
        <translation>Vad</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Kontroll</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>Vikt</translation>
    </message>
    <message>
        <source>So far</source>
        <translation>Hittills</translation>
    </message>
    <message>
        <source>Deduction</source>
        <translation>Avdrag</translation>
    </message>
    <message>
        <source>Open lesson…</source>
        <translation>Öppna lektion…</translation>
    </message>
    <message>
        <source>Start a lesson from its file for a trainee (Ctrl+L)</source>
        <translation>Starta en lektion från dess fil för en elev (Ctrl+L)</translation>
    </message>
    <message>
        <source>Debrief (PDF)…</source>
        <translation>Genomgång (PDF)…</translation>
    </message>
    <message>
        <source>Write the lesson&apos;s debrief as a PDF</source>
        <translation>Skriv lektionens genomgång som PDF</translation>
    </message>
    <message>
        <source>Save as lesson…</source>
        <translation>Spara som lektion…</translation>
    </message>
    <message>
        <source>Write the run so far as a lesson: its malfunctions as events, the operator&apos;s commands as its solution (Ctrl+Shift+S)</source>
        <translation>Skriv körningen hittills som en lektion: dess felfunktioner som händelser, operatörens kommandon som dess lösning (Ctrl+Skift+S)</translation>
    </message>
    <message>
        <source>Events to come</source>
        <translation>Kommande händelser</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>Kontroller</translation>
    </message>
    <message>
        <source>Write the debrief</source>
        <translation>Skriv genomgången</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF-filer (*.pdf)</translation>
    </message>
    <message>
        <source>Save as lesson</source>
        <translation>Spara som lektion</translation>
    </message>
    <message>
        <source>Lessons (*.toml)</source>
        <translation>Lektioner (*.toml)</translation>
    </message>
    <message>
        <source>Lesson ended</source>
        <translation>Lektionen avslutad</translation>
    </message>
    <message>
        <source>The lesson has ended. Write its debrief now?</source>
        <translation>Lektionen är avslutad. Skriv genomgången nu?</translation>
    </message>
    <message>
        <source>No lesson</source>
        <translation>Ingen lektion</translation>
    </message>
    <message>
        <source>Open a lesson with Ctrl+L.</source>
        <translation>Öppna en lektion med Ctrl+L.</translation>
    </message>
    <message>
        <source>Trainee: %1</source>
        <translation>Elev: %1</translation>
    </message>
    <message>
        <source>Score %1 % of %2 points (pass mark %3 %)</source>
        <translation>Resultat %1 % av %2 poäng (gräns för godkänt %3 %)</translation>
    </message>
    <message>
        <source>Abandoned: the plant was reset, a snapshot loaded or the run taken back before the lesson&apos;s start. %1</source>
        <translation>Avbruten: anläggningen återställdes, en ögonblicksbild lästes in eller körningen backades till före lektionens start. %1</translation>
    </message>
    <message>
        <source>Ended at %1: %2. %3</source>
        <translation>Avslutad vid %1: %2. %3</translation>
    </message>
    <message>
        <source>PASSED</source>
        <translation>GODKÄND</translation>
    </message>
    <message>
        <source>FAILED</source>
        <translation>UNDERKÄND</translation>
    </message>
    <message>
        <source>Running. %1</source>
        <translation>Pågår. %1</translation>
    </message>
    <message>
        <source>when %1 for %2 s</source>
        <translation>när %1 i %2 s</translation>
    </message>
    <message>
        <source>when %1</source>
        <translation>när %1</translation>
    </message>
    <message>
        <source>These files exist and would be replaced:

%1

Replace them?</source>
        <translation>De här filerna finns och skulle ersättas:

%1

Ersätta dem?</translation>
    </message>
    <message>
        <source>Briefing: the trainee reads the task; the plant runs when they press Start. %1</source>
        <translation>Genomgång: eleven läser uppgiften; anläggningen går när eleven trycker på Starta. %1</translation>
    </message>
</context>
<context>
    <name>ui::LessonSession</name>
    <message>
        <source>The trainee&apos;s name is longer than %1 characters.</source>
        <translation>Elevens namn är längre än %1 tecken.</translation>
    </message>
    <message>
        <source>The trainee&apos;s name holds the control character U+%1, which does not show: write the name without it.</source>
        <translation>Elevens namn innehåller styrtecknet U+%1, som inte syns: skriv namnet utan det.</translation>
    </message>
</context>
<context>
    <name>ui::MalfunctionPanel</name>
    <message>
        <source>Start</source>
        <translation>Starta</translation>
    </message>
    <message>
        <source>Start the malfunction now, or arm it for the plant time chosen</source>
        <translation>Starta felfunktionen nu, eller lägg den att vänta till vald anläggningstid</translation>
    </message>
    <message>
        <source>Starts in</source>
        <translation>Tid kvar</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Objekt</translation>
    </message>
    <message>
        <source>Malfunction</source>
        <translation>Felfunktion</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Cancel the chosen armed malfunction</source>
        <translation>Avbryt den valda väntande felfunktionen</translation>
    </message>
    <message>
        <source>Shown / true</source>
        <translation>Visat / verkligt</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Reparera</translation>
    </message>
    <message>
        <source>End the chosen malfunction</source>
        <translation>Avsluta den valda felfunktionen</translation>
    </message>
    <message>
        <source>Repair all</source>
        <translation>Reparera alla</translation>
    </message>
    <message>
        <source>End every active malfunction</source>
        <translation>Avsluta alla aktiva felfunktioner</translation>
    </message>
    <message>
        <source>Armed</source>
        <translation>Väntande</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktiva</translation>
    </message>
    <message>
        <source>repair %1</source>
        <translation>reparera %1</translation>
    </message>
    <message>
        <source>repair</source>
        <translation>reparera</translation>
    </message>
    <message>
        <source>%1 / %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>frozen at %1</source>
        <translation>låst på %1</translation>
    </message>
</context>
<context>
    <name>ui::PlantControls</name>
    <message>
        <source>Freeze</source>
        <translation>Frys</translation>
    </message>
    <message>
        <source>Run or freeze the plant</source>
        <translation>Kör eller frys anläggningen</translation>
    </message>
    <message>
        <source>One step</source>
        <translation>Ett steg</translation>
    </message>
    <message>
        <source>Freeze and take one step of 0.2 s</source>
        <translation>Frys och ta ett steg på 0,2 s</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>Långsammare</translation>
    </message>
    <message>
        <source>Run the plant slower</source>
        <translation>Kör anläggningen långsammare</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>Snabbare</translation>
    </message>
    <message>
        <source>Run the plant faster</source>
        <translation>Kör anläggningen snabbare</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Återställ</translation>
    </message>
    <message>
        <source>Return the plant to its start state at plant time 0:00</source>
        <translation>Återställ anläggningen till starttillståndet vid anläggningstid 0:00</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Börja om</translation>
    </message>
    <message>
        <source>Put the trainee&apos;s plant back to its start, as when the trainee joined; the trainee&apos;s commands so far are forgotten</source>
        <translation>För anläggningen tillbaka till start, som när eleven anslöt; elevens kommandon hittills glöms</translation>
    </message>
    <message>
        <source>Save snapshot…</source>
        <translation>Spara ögonblicksbild…</translation>
    </message>
    <message>
        <source>Save the plant&apos;s state to a file</source>
        <translation>Spara anläggningens tillstånd i en fil</translation>
    </message>
    <message>
        <source>Load snapshot…</source>
        <translation>Läs in ögonblicksbild…</translation>
    </message>
    <message>
        <source>Return the plant to a state saved in a file</source>
        <translation>Återför anläggningen till ett tillstånd som sparats i en fil</translation>
    </message>
    <message>
        <source>A trainee&apos;s plant is not put into a snapshot: its run must replay from its lesson&apos;s start</source>
        <translation>En elevs anläggning förs inte in i en ögonblicksbild: körningen måste kunna spelas upp från lektionens början</translation>
    </message>
    <message>
        <source>Backtrack (every 30 s of plant time)</source>
        <translation>Backa (var 30:e sekund anläggningstid)</translation>
    </message>
    <message>
        <source>Choose a point and go back to it; the plant is then frozen</source>
        <translation>Välj en tidpunkt och backa dit; anläggningen fryses då</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Backa</translation>
    </message>
    <message>
        <source>Malfunctions</source>
        <translation>Felfunktioner</translation>
    </message>
    <message>
        <source>Alarms</source>
        <translation>Larm</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Kör</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>At %1, %2 of plant time is %3 for the trainee: the lesson&apos;s time limits pass %4 times as fast.</source>
        <translation>Vid %1 är %2 anläggningstid %3 för eleven: lektionens tidsgränser går %4 gånger så fort.</translation>
    </message>
    <message>
        <source>%1   (step %2)</source>
        <translation>%1   (steg %2)</translation>
    </message>
    <message>
        <source>%1   checkpoint %2</source>
        <translation>%1   kontrollpunkt %2</translation>
    </message>
    <message>
        <source>Plant time %1   (step %2)</source>
        <translation>Anläggningstid %1   (steg %2)</translation>
    </message>
    <message>
        <source>The plant did not go back: %1</source>
        <translation>Anläggningen backades inte: %1</translation>
    </message>
</context>
<context>
    <name>ui::TraineeWatch</name>
    <message>
        <source>high</source>
        <translation>hög</translation>
    </message>
    <message>
        <source>medium</source>
        <translation>medel</translation>
    </message>
    <message>
        <source>low</source>
        <translation>låg</translation>
    </message>
    <message>
        <source>unacknowledged</source>
        <translation>okvitterat</translation>
    </message>
    <message>
        <source>acknowledged</source>
        <translation>kvitterat</translation>
    </message>
    <message>
        <source>returned, unacknowledged</source>
        <translation>återgått, okvitterat</translation>
    </message>
    <message>
        <source>shelved</source>
        <translation>blockerat</translation>
    </message>
    <message>
        <source>Save the trainee&apos;s plant</source>
        <translation>Spara elevens anläggning</translation>
    </message>
    <message>
        <source>Morvika snapshots (*.morvika);;All files (*)</source>
        <translation>Morvika-ögonblicksbilder (*.morvika);;Alla filer (*)</translation>
    </message>
    <message>
        <source>What</source>
        <translation>Vad</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Repair all</source>
        <translation>Reparera alla</translation>
    </message>
    <message>
        <source>End every malfunction of this trainee&apos;s plant</source>
        <translation>Avsluta varje felfunktion i elevens anläggning</translation>
    </message>
    <message>
        <source>Save snapshot…</source>
        <translation>Spara ögonblicksbild…</translation>
    </message>
    <message>
        <source>Save this trainee&apos;s plant to a file, to load in the instructor window</source>
        <translation>Spara elevens anläggning i en fil, att läsa in i instruktörsfönstret</translation>
    </message>
    <message>
        <source>Plant time %1 (step %2), %3, %4</source>
        <translation>Anläggningstid %1 (steg %2), %3, %4</translation>
    </message>
    <message>
        <source>Alarms</source>
        <translation>Larm</translation>
    </message>
    <message>
        <source>Malfunctions</source>
        <translation>Felfunktioner</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 vid %2</translation>
    </message>
    <message>
        <source>Lesson</source>
        <translation>Lektion</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 av %2</translation>
    </message>
    <message>
        <source>The snapshot was not saved: %1</source>
        <translation>Ögonblicksbilden sparades inte: %1</translation>
    </message>
    <message>
        <source>The trainee&apos;s plant as it stood every 30 s of plant time</source>
        <translation>Elevens anläggning som den stod var 30:e sekund anläggningstid</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Backa</translation>
    </message>
    <message>
        <source>Take this trainee&apos;s plant back to the point chosen; it is then frozen</source>
        <translation>Backa elevens anläggning till den valda punkten; den är sedan fryst</translation>
    </message>
    <message>
        <source>The plant did not go back: %1</source>
        <translation>Anläggningen backades inte: %1</translation>
    </message>
    <message>
        <source>Own window</source>
        <translation>Eget fönster</translation>
    </message>
    <message>
        <source>Show this trainee&apos;s plant full size in a window of its own</source>
        <translation>Visa elevens anläggning i full storlek i ett eget fönster</translation>
    </message>
</context>
<context>
    <name>ui::TrendChart</name>
    <message>
        <source>Pressures</source>
        <translation>Tryck</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>Tryck</translation>
    </message>
    <message>
        <source>Flows</source>
        <translation>Flöden</translation>
    </message>
    <message>
        <source>Flow</source>
        <translation>Flöde</translation>
    </message>
    <message>
        <source>Positions</source>
        <translation>Lägen</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Läge</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Cleanliness</source>
        <translation>Renhet</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>Plant time across the charts</source>
        <translation>Anläggningstid över diagrammens bredd</translation>
    </message>
    <message>
        <source>Plant time (min)</source>
        <translation>Anläggningstid (min)</translation>
    </message>
    <message>
        <source>Span:</source>
        <translation>Tidsfönster:</translation>
    </message>
</context>
</TS>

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
</context>
<context>
    <name>Morvika::AlarmPanel</name>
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
</context>
<context>
    <name>Morvika::EventRecorder</name>
    <message>
        <source>Malfunction: %1 %2</source>
        <translation>Felfunktion: %1 %2</translation>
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
</context>
<context>
    <name>Morvika::InstructorWindow</name>
    <message>
        <source>Morvika – instructor</source>
        <translation>Morvika – instruktör</translation>
    </message>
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
        <source>Trend values</source>
        <translation>Trendvärden</translation>
    </message>
    <message>
        <source>Malfunctions</source>
        <translation>Felfunktioner</translation>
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
        <source>Run</source>
        <translation>Kör</translation>
    </message>
    <message>
        <source>%1   (step %2)</source>
        <translation>%1   (steg %2)</translation>
    </message>
    <message>
        <source>Plant time %1   (step %2)</source>
        <translation>Anläggningstid %1   (steg %2)</translation>
    </message>
    <message>
        <source>it is not open</source>
        <translation>den är inte öppen</translation>
    </message>
    <message>
        <source>The event log morvika.log is not being written (%1). This list still shows every event.</source>
        <translation>Händelseloggen morvika.log skrivs inte (%1). Listan visar ändå alla händelser.</translation>
    </message>
</context>
<context>
    <name>Morvika::MalfunctionPanel</name>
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
        <source>Start</source>
        <translation>Starta</translation>
    </message>
    <message>
        <source>Start the malfunction now, or arm it for the plant time chosen</source>
        <translation>Starta felfunktionen nu, eller lägg den att vänta till vald anläggningstid</translation>
    </message>
    <message>
        <source>Starts in</source>
        <translation>Startar om</translation>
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
        <source>Write the plant time as minutes and seconds, m:ss.</source>
        <translation>Skriv anläggningstiden som minuter och sekunder, m:ss.</translation>
    </message>
    <message>
        <source>That plant time has passed.</source>
        <translation>Den anläggningstiden har redan passerats.</translation>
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
    <name>Morvika::TrendChart</name>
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
</TS>

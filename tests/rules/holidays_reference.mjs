// Prints the public-holiday dates of the given years, one a line, from an independent calendar
// (npm package @hyunbinseo/holidays-kr, installed by scripts/install-deps as test data).
// Usage: node holidays_reference.mjs FOLDER YEAR...
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";

const [folder, ...years] = process.argv.slice(2);
const calendar = await import(
  pathToFileURL(resolve(folder, "node_modules/@hyunbinseo/holidays-kr/dist/index.js")).href);
for (const year of years)
  for (const day of Object.keys(await calendar.getHolidayPreset(year)).sort()) console.log(day);

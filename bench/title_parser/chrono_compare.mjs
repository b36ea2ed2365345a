// Second half of chrono_compare.sh: times chrono-node over the titles, prints the ratio to our timings and
// the titles whose first date differs. Arguments: the scratch folder, the reference time.
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

const [scratch, nowText] = process.argv.slice(2);
const require = createRequire(join(scratch, 'package.json'));
const chrono = require('chrono-node');

const titles = readFileSync(join(scratch, 'titles.txt'), 'utf8').split('\n').filter((t) => t.length > 0);
const ours = readFileSync(join(scratch, 'ours.jsonl'), 'utf8').split('\n').filter((l) => l).map((l) => JSON.parse(l));
const bench = JSON.parse(readFileSync(join(scratch, 'ours_bench.json'), 'utf8'));
const ourRun = bench.benchmarks.find((b) => b.name.startsWith('BM_CorpusTitles'));

const [datePart, timePart] = nowText.split('T');
const [y, mo, d] = datePart.split('-').map(Number);
const [h, mi, s] = timePart.split(':').map(Number);
const reference = new Date(y, mo - 1, d, h, mi, s);

function percentile(samples, fraction) {
  const sorted = [...samples].sort((a, b) => a - b);
  return sorted[Math.floor(fraction * (sorted.length - 1))];
}

// Warm up, then time each title on its own, like the C++ benchmark.
for (const title of titles) chrono.parse(title, reference);
const micros = [];
const rounds = 20;
for (let round = 0; round < rounds; ++round) {
  for (const title of titles) {
    const start = process.hrtime.bigint();
    chrono.parse(title, reference);
    micros.push(Number(process.hrtime.bigint() - start) / 1000);
  }
}
const chronoMedian = percentile(micros, 0.5);
const chronoP99 = percentile(micros, 0.99);
const fmt = (v) => v.toFixed(2).padStart(8);
console.log(`titles: ${titles.length}`);
console.log(`              median µs   p99 µs`);
console.log(`quellory     ${fmt(ourRun.median_us)} ${fmt(ourRun.p99_us)}`);
console.log(`chrono-node  ${fmt(chronoMedian)} ${fmt(chronoP99)}`);
console.log(`ratio chrono/quellory: median ${(chronoMedian / ourRun.median_us).toFixed(2)}, ` +
            `p99 ${(chronoP99 / ourRun.p99_us).toFixed(2)}`);

const day = (date) => `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, '0')}-` +
                      `${String(date.getDate()).padStart(2, '0')}`;
let differences = 0;
console.log('\ntitles whose first date differs (title | quellory | chrono-node):');
titles.forEach((title, i) => {
  const found = chrono.parse(title, reference);
  const theirs = found.length ? `${day(found[0].start.date())} "${found[0].text}"` : '-';
  const result = ours[i];
  const mine = result && result.date ? `${result.date.slice(0, 10)}${result.hasDate ? '' : ' (time only)'}` : '-';
  if (mine.slice(0, 10) !== theirs.slice(0, 10)) {
    ++differences;
    console.log(`  ${title} | ${mine} | ${theirs}`);
  }
});
console.log(`${differences} of ${titles.length} titles differ`);
